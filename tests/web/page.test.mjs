// The page as a visitor opens it from a file, in Chromium and in Firefox ESR: its title and
// language, its own fonts, the loading text replaced by the program, and nothing fetched
// beyond the page itself. SMEKHOSKOP_PAGE names the page.

import assert from "node:assert/strict";
import { test } from "node:test";
import puppeteer from "puppeteer-core";
import { address, browsers } from "./quiz-page.mjs";

for (const [name, options] of Object.entries(browsers)) {
  test(`the page in ${name}`, async (t) => {
    const browser = await puppeteer.launch(options);
    t.after(() => browser.close());
    const page = await browser.newPage();
    const fetched = [];
    page.on("request", (request) => fetched.push(request.url()));
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));

    await page.goto(address, { waitUntil: "load" });
    assert.equal(await page.title(), "Смехоскоп");
    assert.equal(await page.$eval("html", (html) => html.lang), "ru");

    await page.waitForFunction(
      () => !document.body.innerText.includes("Смехоскоп загружается") &&
            document.body.innerText.trim() !== "",
      { timeout: 10000 });

    const fonts = await page.evaluate(async () => {
      await document.fonts.ready;
      // Firefox gives the family in quotes, Chromium without.
      return [...document.fonts].map(
        (font) => `${font.family.replaceAll('"', "")} ${font.weight} ${font.status}`);
    });
    assert.ok(fonts.includes("MS Sans Serif normal loaded"),
              `the page's own MS Sans Serif is not in use: ${fonts}`);
    assert.deepEqual(fonts.filter((font) => font.endsWith(" error")), []);

    const beyond = fetched.filter((url) => url !== address && !/^(data|blob):/.test(url));
    assert.deepEqual(beyond, [], "the page fetched something beyond itself");
    assert.deepEqual(errors, []);
  });
}
