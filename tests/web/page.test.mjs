// The page as a visitor opens it, from a file and from a plain web server on this machine, in
// Chromium and in Firefox ESR: its title and language, its own fonts, the loading text replaced
// by the program, nothing fetched beyond the page itself and nothing its policy refuses; and
// what a browser that cannot run the program shows. SMEKHOSKOP_PAGE names the page.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { after, test } from "node:test";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

import { browsers } from "./browsers.mjs";
import { reportRefusals } from "./quiz-page.mjs";

// A static server of the one page, on the loopback address.
const content = readFileSync(process.env.SMEKHOSKOP_PAGE);
const server = createServer((request, response) => {
  response.writeHead(request.url === "/" ? 200 : 404, { "Content-Type": "text/html; charset=utf-8" });
  response.end(request.url === "/" ? content : "");
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const addresses = {
  file: pathToFileURL(process.env.SMEKHOSKOP_PAGE).href,
  "web server": `http://127.0.0.1:${server.address().port}/`,
};
after(() => server.close());

for (const [name, options] of Object.entries(browsers))
  for (const [from, address] of Object.entries(addresses))
  test(`the page in ${name}, from its ${from}`, async (t) => {
    const browser = await puppeteer.launch(options);
    t.after(() => browser.close());
    const page = await browser.newPage();
    const fetched = [];
    page.on("request", (request) => fetched.push(request.url()));
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    await reportRefusals(page);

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

for (const [name, options] of Object.entries(browsers))
  test(`the page in ${name} without a way to inflate its program`, async (t) => {
    const browser = await puppeteer.launch(options);
    t.after(() => browser.close());
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete window.DecompressionStream; });
    const errors = [];
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    await page.goto(addresses.file, { waitUntil: "load" });
    await page.waitForFunction(() => document.getElementById("loading")?.textContent.includes("не может"),
                               { timeout: 10000 });
    assert.equal(await page.$eval("#loading", (loading) => loading.textContent),
                 "Этот браузер не может запустить Смехоскоп: откройте его в браузере поновее.");
    assert.ok(await page.$eval("#loading", (loading) => loading.offsetHeight > 0), "the text is not shown");
    assert.equal(await page.$$eval("section", (windows) => windows.length), 0);
    assert.equal(errors.length, 1);
    assert.match(errors[0], /smekhoskop: cannot start/);
  });
