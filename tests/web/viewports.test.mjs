// The page on phones and where the windows fit: on a phone, upright or on its side, and on any
// viewport too small for a window, each window stands in one column, every text readable and
// every answer and button a thumb's width, nothing overlapping, cut off or scrolling sideways;
// on a tablet, a laptop and a desktop each is drawn as its definition says. Turning the phone
// keeps the chosen answer, the focus and the reminder; the quiz is played by taps to every
// verdict, and the about window's link works.

import assert from "node:assert/strict";
import { test } from "node:test";
import {
  answersFor, answerAndGoOn, browsers, button, everyView, front, frontLeaves, launch, openPage,
  shownWindow, startAfresh, tap, verdict, verdictFor,
} from "./quiz-page.mjs";

// Phones at ratio 3, held upright and on its side: the page is resized among them as a phone
// is turned, without being loaded again.
const phones = [[360, 640], [390, 844], [430, 932], [844, 390]];
const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Everything the front window, and the reminder over it, shows otherwise than a phone needs,
// as lines naming what and where. FirstScreen: whether the question, its answers and "Дальше"
// must all be in view without scrolling. Band: the face the result's arrow must stand over,
// from the gloomy one (0) to the laughing one (3).
function phoneFaults(firstScreen, band) {
  const faults = [];
  const box = (element) => element.getBoundingClientRect();
  const shownIn = (root, selector) =>
    [...root.querySelectorAll(selector)].filter((element) => element.checkVisibility());
  const nameOf = (element) =>
    element.closest("[data-name]")?.dataset.name ?? element.className ?? element.tagName;
  const frame = [...document.querySelectorAll("section[data-form]:not([hidden])")]
    .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0];
  const client = frame.querySelector(".smekhoskop-client");
  const reminder = document.querySelector("dialog[open]");
  const roots = reminder ? [frame, reminder] : [frame];

  const outer = box(frame);
  if (outer.left < -0.5 || outer.right > innerWidth + 0.5 || outer.top < -0.5 ||
      outer.bottom > innerHeight + 0.5)
    faults.push(`the window (${Math.round(outer.width)} × ${Math.round(outer.height)}) is ` +
                `not within the viewport`);
  if (document.scrollingElement.scrollWidth > innerWidth || client.scrollWidth > client.clientWidth)
    faults.push("it scrolls sideways");

  for (const root of roots) {
    for (const text of shownIn(root, ".smekhoskop-title, .smekhoskop-text, .smekhoskop-answer label, " +
                                     "button, .smekhoskop-message p")) {
      const scale = box(text).width / (text.offsetWidth || 1);
      const size = parseFloat(getComputedStyle(text).fontSize) * (scale || 1);
      if (size < 16)
        faults.push(`${nameOf(text)} "${text.textContent.trim()}" is drawn at ${size.toFixed(1)} px`);
      if (text.scrollWidth > text.clientWidth + 1 || text.scrollHeight > text.clientHeight + 1)
        faults.push(`${nameOf(text)} "${text.textContent.trim()}" is cut off`);
    }
    for (const pressed of shownIn(root, "button")) {
      const { width, height } = box(pressed);
      if (width < 43.5 || height < 43.5)
        faults.push(`${nameOf(pressed)} is ${width.toFixed(1)} × ${height.toFixed(1)}`);
    }
  }

  // Each answer a row as wide as its panel's column, 44 high; where a thumb taps it, its
  // circle, its middle and its four corners, are given back to be tapped for real.
  const taps = [];
  for (const answer of shownIn(frame, ".smekhoskop-answer")) {
    const row = box(answer);
    const panel = box(answer.parentElement);
    if (row.height < 43.5 || row.width < panel.width - 24.5)
      faults.push(`${answer.dataset.name} is ${row.width.toFixed(1)} × ${row.height.toFixed(1)} ` +
                  `in a panel ${panel.width.toFixed(1)} wide`);
    // Under the reminder nothing takes a tap; what is scrolled away is tapped once in view.
    if (reminder || row.top < 0 || row.bottom > innerHeight)
      continue;
    const circle = box(answer.querySelector("input"));
    taps.push({ name: answer.dataset.name, points: [
      [circle.left + circle.width / 2, circle.top + circle.height / 2],
      [row.left + row.width / 2, row.top + row.height / 2],
      [row.left + 1, row.top + 1], [row.right - 1, row.top + 1],
      [row.left + 1, row.bottom - 1], [row.right - 1, row.bottom - 1],
    ] });
  }

  // Nothing shown overlaps anything else shown, and a screen reader meets the controls in the
  // order they stand, from the top.
  const leaves = shownIn(frame, ".smekhoskop-text, .smekhoskop-answer, .smekhoskop-picture, " +
                                "button[data-name]").filter((element) => box(element).width > 0);
  leaves.forEach((element, at) => {
    const a = box(element);
    for (const other of leaves.slice(at + 1)) {
      const b = box(other);
      if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
          Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5)
        faults.push(`${element.dataset.name} overlaps ${other.dataset.name}`);
      if (b.bottom <= a.top + 0.5)
        faults.push(`${other.dataset.name} is read after ${element.dataset.name}, above which it stands`);
    }
  });

  if (firstScreen) {
    const wanted = [...shownIn(frame, "[data-name^='Label'], .smekhoskop-answer")
      .filter((element) => element.closest("[data-name='Panel1'], [data-name='Panel2']")),
                    ...shownIn(frame, "button[aria-label='Дальше']")];
    for (const element of wanted)
      if (box(element).bottom > innerHeight || client.scrollTop > 0)
        faults.push(`${nameOf(element)} is not in the first screen`);
  }
  if (band !== undefined) {
    const faces = box(frame.querySelector("[data-name='Image2']"));
    const [arrow] = ["Image3", "Image4", "Image5", "Image6"]
      .map((name) => frame.querySelector(`[data-name='${name}']`))
      .filter((marker) => marker.checkVisibility());
    const at = box(arrow);
    const middle = (at.left + at.right) / 2;
    const quarter = faces.width / 4;
    if (middle < faces.left + band * quarter || middle > faces.left + (band + 1) * quarter ||
        at.bottom > faces.top + 1)
      faults.push(`the arrow ${arrow.dataset.name} stands at ${Math.round(middle)}, ` +
                  `not over face ${band + 1} of ${Math.round(faces.left)}–${Math.round(faces.right)}`);
  }
  return { faults, taps };
}

// Each answer tapped for real at each of its points, as a finger taps: every tap must choose
// that answer. The answers are tapped in turn, so that each tap has another one to change from.
async function tapFaults(page, rows) {
  const faults = [];
  for (let point = 0; point < (rows[0]?.points.length ?? 0); ++point)
    for (const { name, points } of rows) {
      await page.touchscreen.tap(...points[point]);
      const chosen = await page.evaluate(() => {
        const frame = [...document.querySelectorAll("section[data-form]:not([hidden])")]
          .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0];
        return frame.querySelector(".smekhoskop-answer:has(input:checked)")?.dataset.name ?? null;
      });
      if (chosen !== name)
        faults.push(`a tap at ${points[point].map(Math.round).join(", ")} chooses ` +
                    `${chosen ?? "nothing"}, not ${name}`);
    }
  return faults;
}

const bands = { "result-27": 3, "result-15": 2, "result-8": 1, "result-5": 0 };

// The page resized, once the resize has reached it: the browser tells a page of it when it
// next draws.
async function turn(page, viewport) {
  await page.setViewport(viewport);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}

// Each window of the table, first as it was shown on a page already in a column at 390 × 844
// (the reminder opened there for the first time on a page just loaded), then with the page
// turned through every phone.
for (const name of Object.keys(browsers)) {
  test(`${name} shows every window in a column on phones`, async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser, { viewport: phone });
    const faults = [];
    await everyView(page, async (view) => {
      for (const [width, height, turned] of [[phone.width, phone.height, false],
                                             ...phones.map(([w, h]) => [w, h, true])]) {
        if (turned)
          await turn(page, { ...phone, width, height });
        const where = `${view.name} at ${width} × ${height}${turned ? "" : " as shown"}`;
        const firstScreen = width === 390 && view.name.startsWith("question-");
        const seen = await page.evaluate(phoneFaults, firstScreen, bands[view.name]);
        for (const fault of [...seen.faults, ...await tapFaults(page, seen.taps)])
          faults.push(`${where}: ${fault}`);
      }
      await turn(page, phone);
    });
    faults.push(...errors);
    assert.deepEqual(faults, [], faults.join("\n"));
  });
}

// Where the window fits, on a tablet held upright, a laptop and a desktop, it is drawn as its
// definition says, centred, its pictures smoothed; the visitor may zoom.
test("Chromium draws the windows as their definitions say where they fit", async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser);
  const zoom = await page.$eval("meta[name=viewport]", (meta) => meta.content);
  assert.doesNotMatch(zoom, /user-scalable\s*=\s*(no|0)|maximum-scale/,
                      "the visitor may zoom and pinch");
  const placement = () => page.$eval(shownWindow, (frame) => {
    const box = frame.getBoundingClientRect();
    return {
      left: box.left, top: box.top, right: innerWidth - box.right, bottom: innerHeight - box.bottom,
      size: [box.width, box.height],
      rendering: [...new Set([...frame.querySelectorAll("img")]
        .map((img) => getComputedStyle(img).imageRendering))],
    };
  });
  for (const [width, height, isMobile] of [[768, 1024, true], [1280, 800, false], [1920, 1080, false]]) {
    await turn(page, { width, height, deviceScaleFactor: isMobile ? 2 : 1, isMobile,
                       hasTouch: isMobile });
    await page.waitForSelector(shownWindow);
    const at = await placement();
    const where = `${width} × ${height}`;
    assert.deepEqual(at.size, [638, 487], `${where}: not as its definition draws it`);
    assert.ok(Math.abs(at.left - at.right) <= 1 && Math.abs(at.top - at.bottom) <= 1,
              `${where}: not centred: ${JSON.stringify(at)}`);
    assert.deepEqual(at.rendering, ["auto"], `${where}: pictures not smoothed`);
  }
  assert.deepEqual(errors, []);
});

// Turning the phone to its side and back, or resizing the page, keeps the chosen answer, the
// focus and the open reminder.
for (const name of Object.keys(browsers)) {
  test(`${name} keeps the answer, the focus and the reminder when the phone is turned`,
       async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser, { viewport: phone });
    const state = () => page.evaluate(() => ({
      checked: [...document.querySelectorAll("section[data-form]:not([hidden]) input")]
        .map((input) => input.checked),
      focus: document.activeElement?.closest("[data-name]")?.dataset.name ?? null,
      reminder: document.querySelector("dialog:modal") !== null,
    }));
    // A page as wide as a desktop's window, and the phone upright again; the phone's ratio and
    // touch screen kept, which the browser would otherwise load the page afresh for.
    const turns = [{ ...phone, width: 844, height: 390 }, { ...phone, width: 1000, height: 700 },
                   phone];
    await (await button(page, "Дальше")).click();
    await page.waitForSelector("dialog:modal");
    for (const viewport of turns) {
      await turn(page, viewport);
      assert.equal((await state()).reminder, true, `${viewport.width}: the reminder is gone`);
    }
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.querySelector("dialog:modal"));
    // From "Дальше" round to the answers, and on to the second.
    await page.keyboard.press("Tab");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press(name === "Chromium" ? "Space" : " ");
    const before = await state();
    assert.deepEqual(before, { checked: [false, true, false, false], focus: "RadioButton2",
                               reminder: false });
    for (const viewport of turns) {
      await turn(page, viewport);
      assert.deepEqual(await state(), before, `${viewport.width} × ${viewport.height}`);
    }
    assert.deepEqual(errors, []);
  });
}

// The quiz by taps on a phone at ratio 3, to a result of each band; the about window and its
// link by taps too.
for (const name of Object.keys(browsers)) {
  test(`${name} plays the quiz to its end by taps on a phone`, async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser, { viewport: phone });
    for (const total of [27, 15, 8, 5]) {
      for (const points of answersFor(total))
        await answerAndGoOn(page, points, (element) => tap(page, element));
      assert.ok((await verdict(page))?.startsWith(verdictFor(total)), `total ${total}`);
      if (total === 5) {
        const { form } = await front(page);
        await tap(page, await button(page, "О программе"));
        await frontLeaves(page, form);
        await page.evaluate(() => {
          window.opened = [];
          window.open = (...call) => { window.opened.push(call); return null; };
        });
        await tap(page, await button(page, "Перейти на сайт ZELTORAN"));
        assert.equal(await page.evaluate(() => window.opened.length), 1, "the link opened nothing");
        assert.equal((await front(page)).form, form, "the about window is still in front");
        break;
      }
      await startAfresh(page);
    }
    assert.deepEqual(errors, []);
  });
}
