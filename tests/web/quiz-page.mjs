// What the page's browser tests share: the two browsers, the page opened with its requests and
// its errors recorded, and the quiz window in front with its controls, found as a visitor finds
// them. SMEKHOSKOP_PAGE names the page; SMEKHOSKOP_CHROMIUM and SMEKHOSKOP_FIREFOX the browsers.

import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

import { browsers, webkit } from "./browsers.mjs";
import { launchWebKit } from "./webkit.mjs";

export const address = pathToFileURL(process.env.SMEKHOSKOP_PAGE).href;

export { browsers };

// The browsers of the quiz played through and of the windows held to their definitions: the
// other two and WebKit.
export const engines = [...Object.keys(browsers), "WebKit"];

// The browser, closed when the test t ends.
export async function launch(name, t) {
  const browser = name === "WebKit" ? await launchWebKit(webkit) : await puppeteer.launch(browsers[name]);
  t.after(() => browser.close());
  return browser;
}

// What the page's policy refuses the page reports as an error, in both browsers (Firefox tells
// its driver nothing of it otherwise): a test that the policy hinders fails on it.
export function reportRefusals(page) {
  return page.evaluateOnNewDocument(() => {
    document.addEventListener("securitypolicyviolation", (event) => console.error(
      `refused by the page's policy: ${event.effectiveDirective} ${event.blockedURI}`));
  });
}

// A new tab on the page, its first window shown; what it fetches and what it reports as an
// error or a warning recorded from the start.
export async function openPage(browser, { viewport } = {}) {
  const page = await browser.newPage();
  await reportRefusals(page);
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (["error", "warn", "warning", "assert"].includes(message.type()))
      errors.push(`${message.type()}: ${message.text()}`);
  });
  if (viewport)
    await page.setViewport(viewport);
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector(shownWindow);
  return { page, requests, errors };
}

export const shownWindow = "section[data-form]:not([hidden])";

// The page in high contrast, as Chromium emulates it (Firefox's driver cannot): the system's
// colours forced on it, from its light or its dark palette, while the page is open.
export async function forceColours(page, palette = "light") {
  const client = await page.createCDPSession();
  await client.send("Emulation.setEmulatedMedia", { features: [
    { name: "forced-colors", value: "active" },
    { name: "prefers-color-scheme", value: palette },
  ] });
}

// The window in front: the shown one highest in the stacking order.
export function frontWindow(page) {
  return page.evaluateHandle(() =>
    [...document.querySelectorAll("section[data-form]:not([hidden])")]
      .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0] ?? null);
}

// The front window's number among the program's windows, and its caption as read.
export async function front(page) {
  const window = await frontWindow(page);
  return page.evaluate((frame) => frame && {
    form: Number(frame.dataset.form),
    caption: frame.querySelector(".smekhoskop-title").getAttribute("aria-label"),
  }, window);
}

// The front window's button of that name.
export async function button(page, name) {
  const window = await frontWindow(page);
  return page.evaluateHandle((frame, wanted) =>
    [...frame.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === wanted),
  window, name);
}

// The label of the front window's answer worth Points (3 for the first, 0 for the last).
export async function answer(page, points) {
  const window = await frontWindow(page);
  return page.evaluateHandle((frame, index) =>
    frame.querySelectorAll(".smekhoskop-answer label")[index], window, 3 - points);
}

// Waits until another window than Form is in front: by a timer, as headless Chromium draws no
// more frames for a page once it has been frozen and made active again.
export function frontLeaves(page, form) {
  return page.waitForFunction((left) => {
    const shown = [...document.querySelectorAll("section[data-form]:not([hidden])")]
      .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
    return shown.length > 0 && Number(shown[0].dataset.form) !== left;
  }, { polling: 20 }, form);
}

// Answers the front question with Points and goes on to the next window: by clicks at the
// middle of the answer's text and of "Дальше", found in one look at the page, or by Press on
// each of the two.
export async function answerAndGoOn(page, points, press) {
  if (press) {
    const { form } = await front(page);
    await press(await answer(page, points));
    await press(await button(page, "Дальше"));
    await frontLeaves(page, form);
    return;
  }
  const { form, targets } = await page.evaluate((index) => {
    const frame = [...document.querySelectorAll("section[data-form]:not([hidden])")]
      .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0];
    const middle = (element) => {
      element.scrollIntoView({ block: "nearest" });
      const box = element.getBoundingClientRect();
      return [box.x + box.width / 2, box.y + box.height / 2];
    };
    return {
      form: Number(frame.dataset.form),
      targets: [middle(frame.querySelectorAll(".smekhoskop-answer label")[index]),
                middle([...frame.querySelectorAll("button")]
                  .find((button) => button.getAttribute("aria-label") === "Дальше"))],
    };
  }, 3 - points);
  for (const [x, y] of targets)
    await page.mouse.click(x, y);
  await frontLeaves(page, form);
}

// A tap at the middle of an element, as a finger gives it.
export async function tap(page, element) {
  const box = await element.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The verdict the result window shows: the text of its one visible verdict label.
export async function verdict(page) {
  const window = await frontWindow(page);
  return page.evaluate((frame) =>
    [...frame.querySelectorAll(".smekhoskop-text:not([hidden])")]
      .map((label) => label.textContent)
      .find((text) => text.startsWith("Юмор") || text.startsWith("Обладаете") ||
                      text.startsWith("Даже") || text.startsWith("Вы мрачный")), window);
}

// The verdict of each band of totals, by its first words.
export const verdicts = [
  { low: 21, high: 30, opening: "Юмор в Вас просто бурлит" },
  { low: 11, high: 20, opening: "Обладаете здоровым" },
  { low: 6, high: 10, opening: "Даже в хорошем настроении" },
  { low: 0, high: 5, opening: "Вы мрачный человек" },
];

export function verdictFor(total) {
  return verdicts.find((band) => total >= band.low && total <= band.high).opening;
}

// The points of each of the nine answers that add up to Total, the most first.
export function answersFor(total) {
  return Array.from({ length: 9 }, (_, index) =>
    Math.max(0, Math.min(3, total - 3 * index)));
}

// Every window a visitor sees, in the order of the program's one table of them (its names are
// in the windows' definitions): the nine questions, the reminder over the first, the result
// window for a total of each band, the about window. Each is reached from a fresh start by its
// path: the points of each answer given, or a button pressed on the front window.
export const views = [
  ...Array.from({ length: 9 }, (_, index) => ({
    name: `question-${index + 1}`, path: Array(index).fill(3),
  })),
  { name: "reminder", path: ["Дальше"] },
  ...[27, 15, 8, 5].map((total) => ({ name: `result-${total}`, path: answersFor(total) })),
  { name: "about", path: ["О программе"] },
];

// The page afresh, as "Начать снова" or a reload gives it.
export async function startAfresh(page) {
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector(shownWindow);
}

// Whether a page that has gone along the path From can go on to the view.
function leadsTo(from, view) {
  return from.length <= view.path.length && from.every((step, at) => step === view.path[at]);
}

// Every window of the table on one page, each reached where the last one leads to it, else
// from a fresh start; Look is given each view and what is then in front. The reminder holds its
// question until answered: no other window is reached from it.
export async function everyView(page, look) {
  const left = [...views];
  let from = [];
  while (left.length) {
    let next = from ? left.findIndex((view) => leadsTo(from, view)) : -1;
    if (next < 0) {
      await startAfresh(page);
      from = [];
      next = 0;
    }
    const [view] = left.splice(next, 1);
    const seen = await reach(page, view, from);
    from = view.path.includes("Дальше") ? null : view.path;
    await look(view, seen);
  }
}

// Goes along the view's path from where the page stands, at the end of the path From, and
// gives what is then in front: the window, or the reminder.
export async function reach(page, view, from = []) {
  for (const step of view.path.slice(from.length)) {
    if (typeof step === "number") {
      await answerAndGoOn(page, step);
      continue;
    }
    const { form } = await front(page);
    await (await button(page, step)).click();
    if (step === "Дальше")
      return page.waitForSelector("dialog:modal");
    await frontLeaves(page, form);
  }
  return frontWindow(page);
}
