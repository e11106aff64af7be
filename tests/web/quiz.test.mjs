// The page as shipped, copied alone into an empty folder and opened from its file, in Chromium,
// in Firefox ESR and in WebKit, used as a visitor uses it: real clicks at the controls' boxes
// and real keys. SMEKHOSKOP_PAGE names the page, SMEKHOSKOP_DEFINITIONS the windows' definitions as
// JSON, SMEKHOSKOP_WEBSITE the address the link opens.

import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { readPng } from "./png.mjs";
import { engines, launch, reportRefusals } from "./quiz-page.mjs";

const definitions = JSON.parse(readFileSync(process.env.SMEKHOSKOP_DEFINITIONS, "utf8"));
const website = process.env.SMEKHOSKOP_WEBSITE;
const folder = mkdtempSync(join(tmpdir(), "smekhoskop-"));
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
copyFileSync(process.env.SMEKHOSKOP_PAGE, join(folder, "smekhoskop.html"));
const address = pathToFileURL(join(folder, "smekhoskop.html")).href;


// The quiz windows in order, and the answer worth each number of points.
const quiz = ["Form1", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9", "Form10"];
const answerWorth = ["RadioButton4", "RadioButton3", "RadioButton2", "RadioButton1"];

// Opens the page afresh, with window.open written down instead of opening anything.
async function open(browser, viewport = { width: 1000, height: 700 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => problems.push(message.text()));
  await reportRefusals(page);
  await page.evaluateOnNewDocument(() => {
    window.opened = [];
    window.open = (...call) => { window.opened.push(call); return null; };
  });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector("#smekhoskop-Form1:not([hidden])");
  return { page, problems };
}

// The windows in view, front first.
function shown(page) {
  return page.$$eval("section[data-form]:not([hidden])", (windows) =>
    windows.sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))
      .map((window) => window.id.replace("smekhoskop-", "")));
}

function control(form, name) {
  return `#smekhoskop-${form} [data-name="${name}"]`;
}

// Clicks the middle of a control, or of its round button for an answer, as a person does.
async function click(page, form, name) {
  const target = (await page.$(`${control(form, name)} input`)) ?? (await page.$(control(form, name)));
  const box = await target.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

function checked(page, form, name) {
  return page.$eval(`${control(form, name)} input`, (input) => input.checked);
}

function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement?.closest("[data-name]");
    const form = document.activeElement?.closest("[data-form]");
    return element && form ? `${form.id.replace("smekhoskop-", "")}.${element.dataset.name}` : null;
  });
}

async function answerAll(page, points) {
  for (let step = 0; step < points.length; ++step) {
    await click(page, quiz[step], answerWorth[points[step]]);
    await click(page, quiz[step], "BitBtn3");
  }
}

function visibleControls(page, form) {
  return page.$$eval(`#smekhoskop-${form} [data-name]`, (elements) =>
    elements.filter((element) => element.checkVisibility()).map((element) => element.dataset.name));
}

for (const name of engines) {
  test(`the quiz in ${name}`, async (t) => {
    const browser = await launch(name, t);
    // WebKit's driver runs no script in a page before the page's own.
    const beforeThePage = name === "WebKit" && "WebDriver runs no script before the page's own";
    // Firefox names the space bar by its character.
    const space = name === "Chromium" ? "Space" : " ";

    for (const [points, verdict, marker] of [
      [[3, 3, 3, 3, 3, 3, 3, 3, 3], "Label5", "Image6"],
      [[3, 3, 3, 3, 3, 0, 0, 0, 0], "Label6", "Image5"],
      [[3, 3, 2, 0, 0, 0, 0, 0, 0], "Label7", "Image4"],
      [[3, 2, 0, 0, 0, 0, 0, 0, 0], "Label8", "Image3"],
    ]) {
      await t.test(`to the verdict of ${points.reduce((a, b) => a + b)} points`, async () => {
        const { page, problems } = await open(browser);
        await answerAll(page, points);
        assert.deepEqual(await shown(page), ["Form11"]);
        const inView = await visibleControls(page, "Form11");
        for (const label of ["Label5", "Label6", "Label7", "Label8"])
          assert.equal(inView.includes(label), label === verdict, label);
        for (const image of ["Image3", "Image4", "Image5", "Image6"])
          assert.equal(inView.includes(image), image === marker, image);
        for (const gone of ["RadioButton1", "Label1", "BitBtn3"])
          assert.ok(!inView.includes(gone), gone);
        assert.deepEqual(problems, []);
        await page.close();
      });
    }

    await t.test("the answer clicked last counts, and it alone is shown chosen", async () => {
      const { page } = await open(browser);
      const text = await (await page.$(`${control("Form1", answerWorth[3])} label`)).boundingBox();
      await page.mouse.click(text.x + text.width / 2, text.y + text.height / 2);
      assert.equal(await checked(page, "Form1", answerWorth[3]), true);
      // 5 points: the answer clicked first would have made them 8.
      await answerAll(page, [0, 3, 2, 0, 0, 0, 0, 0, 0]);
      for (const points of [0, 1, 2, 3])
        assert.equal(await checked(page, "Form1", answerWorth[points]), points === 0, `${points}`);
      assert.ok((await visibleControls(page, "Form11")).includes("Label8"));
      await page.close();
    });

    await t.test("the reminder holds the question until OK", async () => {
      const { page } = await open(browser);
      await click(page, "Form1", "BitBtn3");
      await page.waitForSelector("dialog[open]");
      assert.equal(await page.$eval("dialog[open]", (box) => box.matches(":modal")), true);
      assert.match(await page.$eval("dialog[open]", (box) => box.innerText), /Information[\s\S]*Сделай выбор!/);
      // Nothing under it takes a click.
      await click(page, "Form1", "RadioButton2");
      assert.equal(await checked(page, "Form1", "RadioButton2"), false);
      const ok = await (await page.$("dialog[open] button")).boundingBox();
      await page.mouse.click(ok.x + ok.width / 2, ok.y + ok.height / 2);
      await page.waitForSelector("dialog[open]", { hidden: true });
      assert.deepEqual(await shown(page), ["Form1"]);
      for (const answer of answerWorth)
        assert.equal(await checked(page, "Form1", answer), false);
      await page.close();
    });

    await t.test("the about window closes with OK, Enter, its close box and its link", async () => {
      const { page } = await open(browser);
      for (const dismiss of ["OK", "Enter", "close box", "link"]) {
        await click(page, "Form1", "BitBtn1");
        assert.deepEqual(await shown(page), ["AboutBox", "Form1"], dismiss);
        if (dismiss === "OK")
          await click(page, "AboutBox", "OKButton");
        else if (dismiss === "Enter") {
          // The program runs the button's handler itself: a click of the page's would call into
          // the program while it is still running.
          await page.evaluate(() => {
            window.clicks = 0;
            document.addEventListener("click", () => ++window.clicks, true);
          });
          await page.keyboard.press("Enter");
          assert.equal(await page.evaluate(() => window.clicks), 0, "the page saw a click");
        } else if (dismiss === "close box")
          await page.click("#smekhoskop-AboutBox [data-closebox]");
        else
          await click(page, "AboutBox", "BitBtn1");
        assert.deepEqual(await shown(page), ["Form1"], dismiss);
        // The window in front takes the focus back, on the button that opened the about window.
        assert.equal(await focused(page), "Form1.BitBtn1", dismiss);
      }
      assert.deepEqual(await page.evaluate(() => window.opened),
                       [[website, "_blank", "noopener"]]);
      await page.close();
    });

    await t.test("Выход ends the program from anywhere, and it starts afresh", async () => {
      for (const [where, steps, about] of [["question 1", 0, false], ["the result", 9, false],
                                           ["under the about window", 4, true]]) {
        const { page } = await open(browser);
        await answerAll(page, [1, 1, 1, 1, 1, 1, 1, 1, 1].slice(0, steps));
        const current = steps === 9 ? "Form11" : quiz[steps];
        if (about)
          await click(page, current, "BitBtn1");
        await click(page, current, "BitBtn2");
        assert.deepEqual(await shown(page), [], where);
        assert.match(await page.evaluate(() => document.body.innerText), /Смехоскоп завершил работу/);
        const again = await page.$("xpath/.//button[contains(., 'Начать снова')]");
        await Promise.all([page.waitForNavigation(), again.click()]);
        await page.waitForSelector("#smekhoskop-Form1:not([hidden])");
        assert.deepEqual(await shown(page), ["Form1"], where);
        await page.close();
      }
    });

    await t.test("Tab goes round the tab order both ways, the arrows among the answers", async () => {
      const { page } = await open(browser);
      assert.equal(await focused(page), "Form1.RadioButton1");
      const forwards = [];
      for (let press = 0; press < 4; ++press) {
        await page.keyboard.press("Tab");
        forwards.push(await focused(page));
      }
      assert.deepEqual(forwards, ["Form1.BitBtn1", "Form1.BitBtn2", "Form1.BitBtn3", "Form1.RadioButton1"]);
      // WebKitGTK's driver gives Shift+Tab to the page as a key it cannot name ("Unidentified").
      if (name !== "WebKit") {
        await page.keyboard.down("Shift");
        await page.keyboard.press("Tab");
        await page.keyboard.up("Shift");
        assert.equal(await focused(page), "Form1.BitBtn3");
        await page.keyboard.press("Tab");
      }
      await page.keyboard.press("ArrowDown");
      assert.equal(await focused(page), "Form1.RadioButton2");
      assert.equal(await checked(page, "Form1", "RadioButton2"), false);
      await page.keyboard.press(space);
      await page.keyboard.press("ArrowDown");
      assert.equal(await focused(page), "Form1.RadioButton3");
      assert.equal(await checked(page, "Form1", "RadioButton3"), true);
      await page.keyboard.press("ArrowUp");
      await page.keyboard.press("ArrowUp");
      await page.keyboard.press("ArrowUp");
      assert.equal(await focused(page), "Form1.RadioButton4");
      // Enter on an answer: no default button on a question window.
      await page.keyboard.press("Enter");
      assert.deepEqual(await shown(page), ["Form1"]);
      await page.close();
    });

    await t.test("every control stands at its box and every text fits it", async () => {
      const { page } = await open(browser);
      const check = async (form) => {
        const seen = await page.$$eval(`#smekhoskop-${form} [data-name]`, (elements) =>
          elements.map((element) => ({
            name: element.dataset.name, left: element.offsetLeft, top: element.offsetTop,
            width: element.offsetWidth, height: element.offsetHeight,
            fits: element.scrollWidth <= element.clientWidth + 1 &&
                  element.scrollHeight <= element.clientHeight + 1,
            text: element.matches(".smekhoskop-text, button, .smekhoskop-answer"),
            shown: element.checkVisibility(),
          })));
        const client = await page.$eval(`#smekhoskop-${form} .smekhoskop-client`,
          (area) => [area.offsetWidth, area.offsetHeight]);
        assert.deepEqual(client, [definitions[form].width, definitions[form].height], form);
        for (const wanted of definitions[form].controls) {
          const made = seen.find((element) => element.name === wanted.name);
          assert.ok(made, `${form}.${wanted.name}`);
          if (!made.shown)
            continue;
          const where = `${form}.${wanted.name}`;
          assert.deepEqual([made.left, made.top], [wanted.left, wanted.top], where);
          if (!wanted.autoSize)
            assert.deepEqual([made.width, made.height], [wanted.width, wanted.height], where);
          if (made.text)
            assert.ok(made.fits, `${where}: its text does not fit its box`);
        }
      };
      await check("Form1");
      await click(page, "Form1", "BitBtn1");
      await check("AboutBox");
      await click(page, "AboutBox", "OKButton");
      await answerAll(page, [3, 3, 3, 3, 3, 3, 3, 3, 3]);
      await check("Form11");
      await page.close();
    });

    await t.test("a window stays centred until dragged by its caption; a press raises it", async () => {
      const { page } = await open(browser);
      const frame = () => page.$eval("#smekhoskop-Form1", (window) => {
        const box = window.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
      });
      // Within half a pixel, where an odd margin cannot be split.
      const centred = async (x, y) => {
        const [left, top] = await frame();
        return Math.abs(left - x) <= 0.5 && Math.abs(top - y) <= 0.5;
      };
      assert.ok(await centred(500, 350), `${await frame()}`);
      await page.setViewport({ width: 900, height: 640 });
      await page.waitForFunction(() => {
        const box = document.querySelector("#smekhoskop-Form1").getBoundingClientRect();
        return Math.abs(box.left + box.width / 2 - 450) <= 0.5;
      });
      assert.ok(await centred(450, 320), `${await frame()}`);

      await click(page, "Form1", "BitBtn1");
      assert.deepEqual(await shown(page), ["AboutBox", "Form1"]);
      const caption = await (await page.$("#smekhoskop-AboutBox .smekhoskop-caption")).boundingBox();
      const [x, y] = [caption.x + 40, caption.y + caption.height / 2];
      const before = await page.$eval("#smekhoskop-AboutBox", (window) => window.offsetLeft);
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x - 150, y + 20, { steps: 5 });
      await page.mouse.up();
      const after = await page.$eval("#smekhoskop-AboutBox", (window) => [window.offsetLeft, window.offsetTop]);
      assert.equal(after[0], before - 150);
      // Pressed, the quiz window comes to the front; the about window stays where it was put.
      await click(page, "Form1", "Panel3");
      assert.deepEqual(await shown(page), ["Form1", "AboutBox"]);
      await page.setViewport({ width: 1000, height: 700 });
      assert.deepEqual(await page.$eval("#smekhoskop-AboutBox", (window) => [window.offsetLeft, window.offsetTop]), after);
      await page.close();
    });

    await t.test("the windows to come and the program's icon are made while the page is idle",
                 { skip: beforeThePage }, async () => {
      // How many windows have their elements when the first is shown, seen from the page.
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        new MutationObserver((changes, observer) => {
          const first = document.getElementById("smekhoskop-Form1");
          if (first && !first.hidden) {
            window.madeAtStart = document.querySelectorAll("section[data-form]").length;
            window.iconAtStart = document.querySelector("link[rel='icon']").type;
            observer.disconnect();
          }
        }).observe(document, { subtree: true, childList: true, attributes: true });
      });
      await page.goto(address, { waitUntil: "load" });
      await page.waitForSelector("#smekhoskop-Form1:not([hidden])");
      assert.equal(await page.evaluate(() => window.madeAtStart), 1,
                   "only the first window's elements at start-up");
      await page.waitForFunction(() => document.querySelectorAll("section[data-form]").length === 11,
                                 { polling: 50, timeout: 5000 });
      assert.deepEqual(await shown(page), ["Form1"]);
      // The program's own icon file replaces the page's icon once the page is idle.
      assert.equal(await page.evaluate(() => window.iconAtStart), "image/svg+xml");
      const icon = await page.$eval("link[rel='icon']", (link) => [link.type, link.href.slice(0, 31)]);
      assert.deepEqual(icon, ["image/x-icon", "data:image/x-icon;base64,AAABAA"]);
      await page.close();
    });

    await t.test("before the program runs, the page shows its first window as the program does",
                 { skip: beforeThePage }, async () => {
      const windowShot = async (page) => {
        await page.evaluate(() => Promise.all([document.fonts.ready,
                                               ...[...document.images].map((image) => image.decode())]));
        const shown = await page.evaluateHandle(() => [...document.querySelectorAll("section[role=dialog]")]
          .find((window) => window.checkVisibility({ visibilityProperty: true })) ?? null);
        const box = await shown.asElement().boundingBox();
        return { box, pixels: Buffer.from(await page.screenshot({ type: "png", clip: box })) };
      };
      // The page alone: its program never gets to run.
      const alone = async (viewport) => {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(() => {
          WebAssembly.instantiate = () => new Promise(() => {});
        });
        await page.goto(address, { waitUntil: "load" });
        return page;
      };
      // Whether a window drawn in advance is shown, or the page says it is loading.
      const drawnShown = (page) => page.evaluate(() => {
        const shown = [...document.querySelectorAll("section")]
          .some((window) => window.checkVisibility({ visibilityProperty: true }));
        return shown === (document.getElementById("loading").offsetHeight > 0) ? "both" : shown;
      });
      const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
      // As its definition draws it; in a column on a phone held upright, whose client area
      // scrolls on a low one; and in a column on a phone on its side.
      for (const viewport of [{ width: 1000, height: 700 }, { width: 390, height: 844, ...phone },
                              { width: 360, height: 640, ...phone }, { width: 844, height: 390, ...phone }]) {
        const size = `${viewport.width} × ${viewport.height}`;
        const drawn = await alone(viewport);
        // Firefox does not emulate a touch screen: to it, this is a desktop's narrow window.
        if (viewport.hasTouch && !(await drawn.evaluate(() => matchMedia("(pointer: coarse)").matches))) {
          assert.equal(await drawnShown(drawn), false, size);
          await drawn.close();
          continue;
        }
        assert.equal(await drawnShown(drawn), true, size);
        const before = await windowShot(drawn);
        assert.ok(await drawn.$$eval("section", (windows) => windows.every((window) => window.inert)),
                  "windows taking no input");
        await drawn.close();

        const { page, problems } = await open(browser, viewport);
        assert.equal(await page.$(".smekhoskop-drawn"), null, "the drawn window gave way");
        await page.evaluate(() => document.activeElement.blur());
        const after = await windowShot(page);
        assert.deepEqual(before.box, after.box, `at ${size}, the window drawn before the program ran stands elsewhere`);
        assert.ok(before.pixels.equals(after.pixels),
                  `at ${size}, the window drawn before the program ran is not the program's`);
        assert.deepEqual(problems, []);
        await page.close();
      }
      // At the width of no phone it was drawn for, and in a desktop's narrow window, whose scroll
      // bars may take room, the page waits for the program to lay the column out.
      for (const viewport of [{ width: 500, height: 844, ...phone }, { width: 390, height: 844 }]) {
        const drawn = await alone(viewport);
        assert.equal(await drawnShown(drawn), false, `${viewport.width} × ${viewport.height}`);
        await drawn.close();
      }
    });

    await t.test("the page carries each file once, its first window drawn in advance with its pictures and none of the program's names", async () => {
      const source = readFileSync(process.env.SMEKHOSKOP_PAGE, "utf8");
      const page = await browser.newPage();
      const carried = await page.evaluate((source) => {
        const shipped = new DOMParser().parseFromString(source, "text/html");
        const listed = JSON.parse(shipped.getElementById("smekhoskop-files").textContent);
        // The pictures of the window drawn in advance are in place in its markup.
        const shown = [...shipped.querySelectorAll(".smekhoskop-drawn [data-file]")];
        const address = (element) => element.getAttribute(element.localName === "source" ? "srcset" : "src");
        const files = [...Object.entries(listed),
                       ...shown.map((element) => [element.dataset.file, address(element)])];
        const programs = /^(id|for|name|aria-labelledby|data-(?!drawn$|file$).*)$/;
        return {
          copies: files.filter(([, data]) => source.split(data).length !== 2).map(([file]) => file),
          shown: shown.map((element) => element.dataset.file),
          listedToo: shown.filter((element) => element.dataset.file in listed).length,
          withoutSource: shipped.querySelectorAll(".smekhoskop-drawn img:not([src^='data:image/'])").length,
          names: [...shipped.querySelectorAll(".smekhoskop-drawn *")]
            .flatMap((element) => element.getAttributeNames().filter((name) => programs.test(name))),
        };
      }, source);
      assert.deepEqual(carried.copies, [], "files carried more than once");
      assert.ok(carried.shown.includes("clown.jpg"), `the drawn window's pictures: ${carried.shown}`);
      assert.equal(carried.listedToo, 0, "pictures of the drawn window listed again");
      assert.equal(carried.withoutSource, 0, "pictures without a source of their own");
      assert.deepEqual(carried.names, []);
      await page.close();
    });

    await t.test("the colours stand where the windows put them", async () => {
      const { page } = await open(browser);
      const client = await (await page.$("#smekhoskop-Form1 .smekhoskop-client")).boundingBox();
      const shot = readPng(Buffer.from(await page.screenshot({ type: "png" })));
      const at = (x, y) => shot.at(Math.round(client.x + x), Math.round(client.y + y));
      // The window, a sky-blue panel, a caption-coloured bar, the clown's blue background.
      assert.deepEqual(at(3, 3), [185, 209, 234]);
      assert.deepEqual(at(250, 110), [166, 202, 240]);
      assert.deepEqual(at(252, 404), [153, 180, 209]);
      const clown = at(52, 12);
      assert.ok(clown[2] > 180 && clown[0] < 120, `the clown's background is blue: ${clown}`);
      await page.close();
    });
  });
}
