// The page as a screen reader reads it: each window shown a dialog named by its caption, the
// answers a radio group named by the question, every button, text and picture named, hidden
// windows absent, the reminder a modal dialog read with its text, its caption marked as the
// English it is, and the focus moved into each window that appears and back from the reminder.
// Chromium gives its whole tree over the DevTools protocol; Firefox is asked through ARIA
// queries, its own tree's answers.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { test } from "node:test";
import {
  answerAndGoOn, answersFor, browsers, button, everyView, front, frontLeaves, frontWindow, launch,
  openPage, shownWindow, verdict, verdictFor,
} from "./quiz-page.mjs";

// The windows in the order a visitor meets them on the way through the quiz and to the about
// window: each with the trimmed caption it is read by, and whether it asks a question.
async function* windowsOnTheWay(page) {
  for (let question = 1; question <= 9; ++question) {
    yield { question: true };
    await answerAndGoOn(page, 2);
  }
  yield { question: false }; // the result window
  const { form } = await front(page);
  await (await button(page, "О программе")).click();
  await frontLeaves(page, form);
  yield { question: false };
}

// What the front window shows, as its elements say: its caption, its question and answers.
function shownTexts(page) {
  return frontWindow(page).then((window) => page.evaluate((frame) => ({
    caption: frame.querySelector(".smekhoskop-title").textContent.trim(),
    question: frame.querySelector("[role=radiogroup]") &&
      document.getElementById(frame.querySelector("[role=radiogroup]")
        .getAttribute("aria-labelledby")).textContent.replace(/\s+/g, " ").trim(),
    answers: [...frame.querySelectorAll(".smekhoskop-answer:not([hidden]) label")]
      .map((label) => label.textContent.trim()),
    focusInside: frame.contains(document.activeElement),
    captions: [...document.querySelectorAll("section[data-form]:not([hidden])")]
      .map((window) => window.querySelector(".smekhoskop-title").textContent.trim()).sort(),
  }), window));
}

const text = (value) => value?.value ?? "";

test("Chromium reads every window of the quiz as a dialog with its named controls",
     async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser);
  const client = await page.createCDPSession();
  for await (const { question } of windowsOnTheWay(page)) {
    const shown = await shownTexts(page);
    const { nodes } = await client.send("Accessibility.getFullAXTree");
    const seen = nodes.filter((node) => !node.ignored);
    const role = (wanted) => seen.filter((node) => text(node.role) === wanted);

    assert.deepEqual(role("dialog").map((node) => text(node.name)).sort(), shown.captions,
                     "the windows shown, and only they, are dialogs named by their captions");
    assert.ok(!shown.caption.startsWith(" "));
    const groups = role("radiogroup");
    if (question) {
      assert.deepEqual(groups.map((node) => text(node.name)), [shown.question]);
      assert.ok(shown.question.length > 10);
      assert.deepEqual(role("radio").map((node) => text(node.name)), shown.answers);
      assert.equal(shown.answers.length, 4);
    } else {
      assert.deepEqual(groups, [], "a window without answers has no radio group");
      assert.deepEqual(role("radio"), []);
    }
    for (const node of [...role("button"), ...role("image"), ...role("StaticText")])
      assert.notEqual(text(node.name).trim(), "", `a ${text(node.role)} without a name`);
    assert.ok(role("image").length >= 1, "the window's pictures are read");
    assert.ok(shown.focusInside, `the focus is not in the window "${shown.caption}"`);
    const focused = seen.find((node) => node.properties?.some(
      (property) => property.name === "focused" && property.value.value));
    assert.ok(focused, "the tree shows where the focus is");
  }
  assert.deepEqual(errors, []);
});

// In a column on a phone, a screen reader reads each window as it is shown: every text, answer,
// button and picture of the window in front comes, in the order of its tree, below the one
// before it or beside it to the right.
// The accessibility tree of an element, from its own node down, as Chromium has it.
async function treeOf(page, client, element) {
  // Found by this session of the protocol through a mark of its own.
  await page.evaluate((marked) => marked.setAttribute("data-read", ""), element);
  const { root } = await client.send("DOM.getDocument", { depth: 0 });
  const { nodeId } = await client.send("DOM.querySelector",
                                       { nodeId: root.nodeId, selector: "[data-read]" });
  const { node } = await client.send("DOM.describeNode", { nodeId });
  await page.evaluate((marked) => marked.removeAttribute("data-read"), element);
  const { nodes } = await client.send("Accessibility.queryAXTree",
                                      { backendNodeId: node.backendNodeId });
  return nodes;
}

// What a screen reader reads with a window as it appears, after its name: a question window's
// question, the result window's verdict, for a total of each band; nothing with the about
// window.
test("Chromium reads each window with its question or its verdict", async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser);
  const client = await page.createCDPSession();
  await everyView(page, async (view, seen) => {
    if (view.name === "reminder")
      return;
    const nodes = (await treeOf(page, client, seen)).filter((node) => !node.ignored);
    const [window] = nodes;
    assert.equal(text(window.role), "dialog", view.name);
    const described = text(window.description).replace(/\s+/g, " ");
    const question = nodes.find((node) => text(node.role) === "radiogroup");
    if (view.name.startsWith("question-"))
      assert.ok(described.length > 20 && described === text(question.name), view.name);
    else if (view.name.startsWith("result-"))
      assert.equal(described, await verdict(page), view.name);
    else
      assert.equal(described, "", view.name);
    if (view.name.startsWith("result-"))
      assert.ok(described.startsWith(verdictFor(Number(view.name.slice(7)))), view.name);
  });
  assert.deepEqual(errors, []);
});

// What the page has screen readers told as a window appears, which they do not read with a
// dialog: a polite live region beside the windows. In each browser, the quiz is played to a
// total of each band, each round after the last one's "Выход" and "Начать снова": on every
// question window the region says nothing; at the result it holds the verdict shown, filled once
// and with nothing before it, and the focus stays where the window put it. Chromium gives the
// region and its text from its tree at every window; Firefox, whose queries are slow, finds it
// by its role at the first question and at the result, and its text in the page.
// The texts of the page's live regions beside the windows, as the browser reads them.
const regionTexts = {
  Chromium: async (page, client) => {
    const { nodes } = await client.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const inWindow = (node) =>
      node && (text(node.role) === "dialog" || inWindow(byId.get(node.parentId)));
    const read = (node) => text(node.role) === "StaticText" ? [text(node.name)]
      : (node.childIds ?? []).flatMap((id) => read(byId.get(id)));
    return nodes.filter((node) => !node.ignored && text(node.role) === "status" && !inWindow(node))
      .map((region) => {
        const property = (wanted) =>
          region.properties.find((each) => each.name === wanted)?.value.value;
        assert.deepEqual([property("live"), property("atomic")], ["polite", true]);
        return read(region).join("");
      });
  },
  "Firefox ESR": async (page) => {
    const regions = await page.$$('::-p-aria([role="status"])');
    return Promise.all(regions.map((region) => region.evaluate((element) => {
      if (element.closest("section[data-form]"))
        throw new Error("a live region inside a window");
      return element.textContent;
    })));
  },
};

// Records every text put into the live region from now on, as the page has it.
function recordAnnouncements(page) {
  return page.evaluate(() => {
    window.announced = [];
    new MutationObserver((records) => {
      for (const record of records)
        if (record.target.closest?.("[role=status]") &&
            !record.target.closest("section[data-form]"))
          window.announced.push(...[...record.addedNodes].map((node) => node.textContent));
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

for (const name of Object.keys(browsers)) {
  test(`${name} is told the verdict once the result appears, and nothing before`, async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser);
    const client = name === "Chromium" ? await page.createCDPSession() : null;
    for (const total of [27, 15, 8, 5]) {
      await recordAnnouncements(page);
      for (const [at, points] of answersFor(total).entries()) {
        if (at === 0 || name === "Chromium")
          assert.deepEqual(await regionTexts[name](page, client), [""],
                           `${total}: question ${at + 1}`);
        await answerAndGoOn(page, points);
      }
      const shown = await verdict(page);
      assert.ok(shown.startsWith(verdictFor(total)), `${total}: ${shown}`);
      assert.deepEqual(await regionTexts[name](page, client), [shown], `${total}: the result`);
      // Told once, and the focus where the result window put it.
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.deepEqual(await page.evaluate(() => window.announced), [shown], String(total));
      assert.equal(await page.evaluate((frame) => frame.contains(document.activeElement) &&
                                        document.activeElement.getAttribute("aria-label"),
                                      await frontWindow(page)), "О программе", String(total));
      await (await button(page, "Выход")).click();
      const again = await page.waitForSelector("xpath/.//button[contains(., 'Начать снова')]");
      assert.ok(!(await regionTexts[name](page, client)).includes(shown),
                `${total}: the verdict stays once the program has ended`);
      await Promise.all([page.waitForNavigation(), again.click()]);
      await page.waitForSelector(shownWindow);
    }
    assert.deepEqual(errors, []);
  });
}

test("Chromium reads every window in a column in the order it is shown, from the top",
     async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser, {
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  const client = await page.createCDPSession();
  const read = ["StaticText", "button", "radio", "image"];
  const misplaced = [];
  await everyView(page, async (view, seen) => {
    const nodes = await treeOf(page, client, seen);
    let before = null;
    for (const item of nodes.filter((item) => !item.ignored && read.includes(text(item.role)))) {
      const { quads } = await client.send("DOM.getContentQuads",
                                          { backendNodeId: item.backendDOMNodeId });
      // Its box: around every line of it.
      const xs = quads.flatMap((quad) => quad.filter((_, at) => at % 2 === 0));
      const ys = quads.flatMap((quad) => quad.filter((_, at) => at % 2 === 1));
      const box = { name: `${text(item.role)} "${text(item.name)}"`, left: Math.min(...xs),
                    top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) };
      // A button's or an answer's own text is read with it.
      if (before && box.left >= before.left && box.right <= before.right + 1 &&
          box.top >= before.top && box.bottom <= before.bottom + 1)
        continue;
      if (before && !(box.top >= before.bottom - 1 ||
                      (box.top < before.bottom && box.left >= before.right - 1)))
        misplaced.push(`${view.name}: ${box.name} (${box.left.toFixed(0)}, ${box.top.toFixed(0)}) ` +
                       `is read after ${before.name} (${before.left.toFixed(0)}, ` +
                       `${before.top.toFixed(0)}–${before.bottom.toFixed(0)})`);
      before = box;
    }
    assert.ok(before, `${view.name}: nothing is read`);
  });
  assert.deepEqual([...misplaced, ...errors], [], misplaced.join("\n"));
});

// The reminder, opened from where the focus is, in each browser: the control that had the
// focus has it back once the reminder is closed.
const openers = [
  { name: "a click on Дальше", open: async (page) => (await button(page, "Дальше")).click() },
  { name: "Space on Дальше",
    open: async (page) => {
      await (await button(page, "Дальше")).focus();
      await page.keyboard.press(" ");
    } },
];

// The languages the reminder's caption and its text are read in: the caption the desktop's
// English, the text the page's Russian.
function reminderLanguages(page) {
  return page.evaluate(() => {
    const box = document.querySelector("dialog:modal");
    const language = (id) => document.getElementById(box.getAttribute(id)).closest("[lang]")?.lang;
    return { caption: language("aria-labelledby"), text: language("aria-describedby") };
  });
}

function focusedControl(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    return focused.getAttribute("aria-label") ?? focused.textContent;
  });
}

test("Chromium reads the reminder as a modal dialog with its text, the focus in it and back",
     async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser);
  const client = await page.createCDPSession();
  for (const opener of openers) {
    await opener.open(page);
    await page.waitForSelector("dialog:modal");
    const { nodes } = await client.send("Accessibility.getFullAXTree");
    const dialogs = nodes.filter((node) => !node.ignored && text(node.role) === "dialog");
    assert.deepEqual(dialogs.map((node) => [text(node.name), text(node.description)]),
                     [["Information", "Сделай выбор!"]],
                     `${opener.name}: the reminder alone is read, the windows under it not`);
    assert.ok(dialogs[0].properties.some(
      (property) => property.name === "modal" && property.value.value === true));
    assert.equal(await page.evaluate(
      () => document.querySelector("dialog:modal").contains(document.activeElement)), true);
    assert.deepEqual(await reminderLanguages(page), { caption: "en", text: "ru" });
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.querySelector("dialog:modal"));
    assert.equal(await focusedControl(page), "Дальше", opener.name);
  }
  assert.deepEqual(errors, []);
});

// Firefox: its accessibility tree through ARIA queries. puppeteer-core 24 cannot put a name with
// parentheses into one (no escape helps, and the query never returns): such a name is checked
// by its role alone.
const aria = (role, name) =>
  name === undefined || /[()]/.test(name) ? `::-p-aria([role="${role}"])`
    : `::-p-aria([name="${name}"][role="${role}"])`;

// How many elements Firefox reads in that role, of that name.
const readAs = async (page, role, name) => (await page.$$(aria(role, name))).length;

// Firefox answers each query slowly enough that the first window stands for the rest here.
test("Firefox ESR reads the first window, its answers and the reminder by their names",
     async (t) => {
  const browser = await launch("Firefox ESR", t);
  const { page, errors } = await openPage(browser);
  const shown = await shownTexts(page);
  assert.equal(await readAs(page, "dialog"), 1, "hidden windows are not read");
  assert.equal(await readAs(page, "dialog", shown.caption), 1, `no dialog "${shown.caption}"`);
  assert.equal(await readAs(page, "radiogroup", shown.question), 1,
               `no radio group "${shown.question}"`);
  for (const name of shown.answers)
    assert.equal(await readAs(page, "radio", name), 1, `no answer "${name}"`);
  assert.equal(await readAs(page, "radio"), 4);
  assert.equal(await readAs(page, "button", "Дальше"), 1);
  assert.equal(await readAs(page, "image", "Клоун с зелёным зонтиком"), 1);
  assert.ok(shown.focusInside, "the focus is not in the window");
  for (const opener of openers) {
    await opener.open(page);
    await page.waitForSelector("dialog:modal");
    assert.equal(await readAs(page, "dialog"), 1, "the windows under it are not read");
    const [reminder] = await page.$$(aria("dialog", "Information"));
    assert.ok(reminder, "no dialog Information");
    assert.equal(await reminder.evaluate((dialog) => dialog.matches(":modal")), true);
    // ARIA queries find no descriptions: the text is the one the dialog is described by.
    assert.equal(await reminder.evaluate((dialog) => dialog.querySelector(
      `#${dialog.getAttribute("aria-describedby")}`)?.textContent), "Сделай выбор!");
    assert.deepEqual(await reminderLanguages(page), { caption: "en", text: "ru" });
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.querySelector("dialog:modal"));
    assert.equal(await focusedControl(page), "Дальше", opener.name);
  }
  assert.deepEqual(errors, []);
});

// axe-core's rules over every window of the table, in a column on a phone and as drawn on a
// desktop: none is broken but where the layout names the rule and the control, for the reason
// it gives.
const axe = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const layouts = [
  { name: "in a column",
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    allowed: {} },
  { name: "as drawn", viewport: { width: 1000, height: 700 },
    allowed: {
      "color-contrast BitBtn2": "\"Выход\" in red on the button's face at 13 px is too faint " +
        "for text so small: the program's own look, which a column draws larger",
    } },
];
for (const name of Object.keys(browsers)) {
  test(`axe-core finds nothing wrong with the windows in ${name}`, async (t) => {
    const browser = await launch(name, t);
    for (const layout of layouts) {
      const { page, errors } = await openPage(browser, { viewport: layout.viewport });
      const broken = new Set();
      await everyView(page, async (view) => {
        if (!(await page.evaluate(() => typeof window.axe === "object")))
          await page.evaluate(axe);
        // The pointer rests where it last pressed, which a button under it shows.
        await page.mouse.move(0, 0);
        const violations = await page.evaluate(async () =>
          (await window.axe.run(document, { resultTypes: ["violations"] })).violations
            .flatMap((rule) => rule.nodes.map((node) =>
              `${rule.id} ${document.querySelector(node.target[0])?.closest("[data-name]")
                ?.dataset.name ?? node.target.join(" ")}`)));
        for (const violation of violations)
          if (!(violation in layout.allowed))
            broken.add(`${view.name} ${layout.name}: ${violation}`);
      });
      assert.deepEqual([...broken, ...errors], [], [...broken].join("\n"));
      await page.close();
    }
  });
}
