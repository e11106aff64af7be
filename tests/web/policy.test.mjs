// The page keeps to itself, in Chromium and in Firefox ESR: asked from inside to fetch, to show a
// picture from elsewhere, to run a script made from a string or one it does not carry, to frame,
// embed, take another base address, send a form, or load a font or a style sheet from elsewhere,
// its policy refuses each; and under that policy the quiz, the about window, its link and
// "Начать снова" all work, with nothing refused.

import assert from "node:assert/strict";
import { test } from "node:test";
import {
  answerAndGoOn, answersFor, browsers, button, front, frontLeaves, launch, openPage, shownWindow,
  verdict, verdictFor,
} from "./quiz-page.mjs";

// What the page is asked to do, the directive of its policy that refuses it, and how each
// attempt ends where it is refused.
const attempts = [
  { what: "a fetch", directive: "connect-src", refused: "TypeError",
    attempt: () => fetch("data:text/plain,fetched").then(() => "fetched", (error) => error.name) },
  { what: "a picture from elsewhere", directive: "img-src", refused: "not shown",
    attempt: () => new Promise((done) => {
      const picture = document.createElement("img");
      picture.onload = () => done("shown");
      picture.onerror = () => done("not shown");
      picture.src = "https://elsewhere.example/picture.png";
      document.body.append(picture);
    }) },
  { what: "a script made from a string", directive: "script-src", refused: "EvalError",
    attempt: () => {
      try {
        return eval("'evaluated'");
      } catch (error) {
        return error.name;
      }
    } },
  { what: "a script the page does not carry", directive: "script-src-elem", refused: "not run",
    attempt: () => {
      const script = document.createElement("script");
      script.textContent = "window.smekhoskopAdded = true";
      document.body.append(script);
      return window.smekhoskopAdded ? "run" : "not run";
    } },
  { what: "a frame", directive: "frame-src",
    attempt: () => document.body.append(Object.assign(document.createElement("iframe"),
                                                      { src: "data:text/html,framed" })) },
  { what: "an object", directive: "object-src",
    attempt: () => document.body.append(Object.assign(document.createElement("object"),
                                                      { data: "data:text/html,embedded" })) },
  { what: "another base address", directive: "base-uri",
    attempt: () => document.head.append(Object.assign(document.createElement("base"),
                                                      { href: "https://elsewhere.example/" })) },
  { what: "a form sent", directive: "form-action",
    attempt: () => {
      const form = Object.assign(document.createElement("form"),
                                 { action: "https://elsewhere.example/", target: "_blank" });
      document.body.append(form);
      form.requestSubmit();
    } },
  { what: "a font from elsewhere", directive: "font-src", refused: "NetworkError",
    attempt: () => new FontFace("Elsewhere", "url(https://elsewhere.example/font.woff2)").load()
      .then(() => "loaded", (error) => error.name) },
  { what: "a style sheet from elsewhere", directive: "style-src-elem",
    attempt: () => document.head.append(Object.assign(document.createElement("link"), {
      rel: "stylesheet", href: "https://elsewhere.example/style.css" })) },
];

// Runs an attempt in a timer of the page, as the page's own code would, and gives how it ended
// and the directives of the refusals reported meanwhile. Neither browser holds a script its
// driver evaluates to the page's policy on strings made scripts: only the page's own tasks are.
function attemptInPage(page, attempt) {
  return page.evaluate(`new Promise((done) => setTimeout(async () => {
    const refused = [];
    const listen = (event) => refused.push(event.effectiveDirective);
    document.addEventListener("securitypolicyviolation", listen);
    const ended = await (${attempt})();
    // The refusals are reported in tasks of their own.
    setTimeout(() => {
      document.removeEventListener("securitypolicyviolation", listen);
      done({ ended: ended === undefined ? null : String(ended), refused });
    }, 200);
  }))`);
}

for (const name of Object.keys(browsers)) {
  test(`${name}: the page plays through under its policy, which refuses the rest`, async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser);
    for (const points of answersFor(15))
      await answerAndGoOn(page, points);
    assert.ok((await verdict(page)).startsWith(verdictFor(15)));
    const { form } = await front(page);
    await (await button(page, "О программе")).click();
    await frontLeaves(page, form);
    const opened = new Promise((done) => browser.once("targetcreated", done));
    await (await button(page, "Перейти на сайт ZELTORAN")).click();
    assert.match((await opened).url(), /^https:\/\/zeltoran\.example\/|^about:blank$/);
    // The new tab came in front, and the page draws no frames behind it.
    await page.bringToFront();
    await (await button(page, "Выход")).click();
    const again = await page.waitForSelector("xpath/.//button[contains(., 'Начать снова')]");
    await Promise.all([page.waitForNavigation(), again.click()]);
    await page.waitForSelector(shownWindow);
    assert.deepEqual(errors, [], "the page's own work refused");

    const faults = [];
    for (const { what, directive, refused, attempt } of attempts) {
      const seen = await attemptInPage(page, attempt);
      if (!seen.refused.includes(directive) || (refused && seen.ended !== refused))
        faults.push(`${what}: ended ${seen.ended}, ` +
                    `refused by ${seen.refused.join(", ") || "nothing"}`);
    }
    assert.deepEqual(faults, [], faults.join("\n"));
  });
}
