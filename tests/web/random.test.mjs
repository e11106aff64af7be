// Seeded random input on the page: clicks, taps and keys at random points, checked after every
// event against a model of the quiz. Exactly one quiz window is in front of the others, the
// quiz only goes forward and only from a chosen answer, its total is the answers accepted, the
// reminder comes only from "Дальше" with nothing chosen, and nothing reaches the console.
// SMEKHOSKOP_SEEDS=first:count replays other seeds (a failure names its own).

import assert from "node:assert/strict";
import { test } from "node:test";

import { launch, openPage, verdictFor } from "./quiz-page.mjs";

const [first, count] = (process.env.SMEKHOSKOP_SEEDS ?? "1:4").split(":").map(Number);
const events = 200;
// The windows' numbers: the questions in order, the about window, the result window.
const quiz = [0, 2, 3, 4, 5, 6, 7, 8, 9];
const about = 1;
const result = 10;

// A small generator of numbers from its seed, the same in every run.
function generator(seed) {
  let state = seed >>> 0;
  return (below) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) % below);
  };
}

// What the page shows: the windows in view, front first, the chosen answer of each question in
// view (its points), the reminder, and the verdict of the result window.
function state(page) {
  return page.evaluate(() => {
    const shown = [...document.querySelectorAll("section[data-form]:not([hidden])")]
      .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
    const chosen = {};
    for (const window of shown) {
      const answers = [...window.querySelectorAll(".smekhoskop-answer:not([hidden]) input")];
      const index = answers.findIndex((input) => input.checked);
      chosen[window.dataset.form] = index < 0 ? null : 3 - index;
    }
    const verdict = [...document.querySelectorAll(".smekhoskop-text:not([hidden])")]
      .filter((label) => label.closest("section:not([hidden])"))
      .map((label) => label.textContent);
    return {
      windows: shown.map((window) => Number(window.dataset.form)),
      chosen,
      reminder: !!document.querySelector("dialog[open]"),
      ended: document.body.innerText.includes("Смехоскоп завершил работу"),
      texts: verdict,
    };
  });
}

const keys = ["Tab", "Shift+Tab", "Enter", " ", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
              "Escape"];

async function press(page, key) {
  if (key === "Shift+Tab") {
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
  } else {
    await page.keyboard.press(key);
  }
}

for (const name of ["Chromium", "Firefox ESR"]) {
  test(`random input in ${name}`, async (t) => {
    const browser = await launch(name, t);
    for (let seed = first; seed < first + (name === "Chromium" ? count : 1); ++seed) {
      const replay = `seed ${seed}: SMEKHOSKOP_SEEDS=${seed}:1 node --test random.test.mjs`;
      const random = generator(seed);
      const { page, errors } = await openPage(browser, {
        viewport: { width: 800, height: 560, hasTouch: true },
      });
      // The link opens nothing: the web site is not this test's.
      await page.evaluateOnNewDocument(() => { window.open = () => null; });
      await page.evaluate(() => { window.open = () => null; });
      // The model: where the quiz stands and what it has added up.
      let step = 0;
      let total = 0;
      let before = await state(page);
      for (let event = 0; event < events; ++event) {
        // Most presses aim at the front window's answers and "Дальше", so that the quiz gets
        // somewhere; the others go anywhere.
        let [x, y] = [random(800), random(560)];
        const kind = random(10);
        if (kind < 5) {
          const targets = await page.evaluate(() => {
            const window = [...document.querySelectorAll("section[data-form]:not([hidden])")]
              .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0];
            const next = [...window.querySelectorAll("button")]
              .filter((b) => b.getAttribute("aria-label") === "Дальше" && b.checkVisibility());
            const answers = [...window.querySelectorAll(".smekhoskop-answer input")]
              .filter((input) => input.checkVisibility());
            return [...answers, ...next, ...next].map((element) => {
              const box = element.getBoundingClientRect();
              return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
            });
          });
          if (targets.length)
            [x, y] = targets[random(targets.length)];
        }
        const what = kind < 4 || kind === 6 ? `click at ${x},${y}`
                     : kind < 8 ? `tap at ${x},${y}` : `key ${keys[random(keys.length)]}`;
        if (what.startsWith("click"))
          await page.mouse.click(x, y);
        else if (what.startsWith("tap"))
          await page.touchscreen.tap(x, y);
        else
          await press(page, what.slice(4));
        const after = await state(page);
        const where = `${replay}, event ${event} (${what})`;

        if (after.ended) {
          assert.deepEqual(after.windows, [], where);
          await Promise.all([page.waitForNavigation(),
            page.evaluate(() => [...document.querySelectorAll("button")]
              .find((b) => b.textContent === "Начать снова").click())]);
          await page.waitForSelector("section[data-form]:not([hidden])");
          step = 0;
          total = 0;
          before = await state(page);
          continue;
        }
        const quizShown = after.windows.filter((form) => form !== about);
        assert.equal(quizShown.length, 1, `${where}: windows ${after.windows}`);
        const current = step < quiz.length ? quiz[step] : result;
        if (quizShown[0] !== current) {
          // A step forward, from the question in view with an answer chosen.
          assert.ok(step < quiz.length, `${where}: left the result window`);
          assert.equal(quizShown[0], step + 1 < quiz.length ? quiz[step + 1] : result,
                       `${where}: went from ${current} to ${quizShown[0]}`);
          assert.notEqual(before.chosen[current], null, `${where}: went on with nothing chosen`);
          total += before.chosen[current];
          ++step;
        }
        if (after.reminder && !before.reminder)
          assert.equal(before.chosen[current], null, `${where}: the reminder with an answer chosen`);
        if (step === quiz.length)
          assert.ok(after.texts.some((text) => text.startsWith(verdictFor(total))),
                    `${where}: the verdict is not that of ${total} points`);
        before = after;
      }
      assert.deepEqual(errors, [], replay);
      await page.close();
    }
  });
}
