// The page through what a browser does to it besides clicks: a reload mid-quiz starts afresh,
// two tabs keep quizzes of their own, a frozen page goes on where it was once active again,
// and nothing is fetched beyond the page until the about window's link is pressed.

import assert from "node:assert/strict";
import { test } from "node:test";
import {
  address, answerAndGoOn, answersFor, button, front, frontLeaves, launch, openPage, verdict,
  verdictFor,
} from "./quiz-page.mjs";

// The number of the question in front, from its text.
const questionNumber = (page) =>
  page.$eval("section[data-form]:not([hidden]) [role=radiogroup]",
             (group) => Number.parseInt(
               document.getElementById(group.getAttribute("aria-labelledby")).textContent));

for (const name of ["Chromium", "Firefox ESR"]) {
  test(`${name}: a reload mid-quiz starts afresh`, async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser);
    for (let step = 0; step < 4; ++step)
      await answerAndGoOn(page, 0);
    assert.equal(await questionNumber(page), 5);
    await page.reload({ waitUntil: "load" });
    await page.waitForSelector("section[data-form]:not([hidden])");
    assert.equal(await questionNumber(page), 1);
    // The points before the reload count no more: nine first answers make the top band.
    for (const points of answersFor(27))
      await answerAndGoOn(page, points);
    assert.ok((await verdict(page)).startsWith(verdictFor(27)));
    assert.deepEqual(errors, []);
  });

  test(`${name}: two tabs keep quizzes of their own`, async (t) => {
    const browser = await launch(name, t);
    const first = await openPage(browser);
    const second = await openPage(browser);
    // Step by step in turns, each tab in front for its step, as a visitor switches tabs.
    const totals = [[first, answersFor(27)], [second, answersFor(5)]];
    for (let step = 0; step < 9; ++step) {
      for (const [{ page }, answers] of totals) {
        await page.bringToFront();
        await answerAndGoOn(page, answers[step]);
      }
    }
    assert.ok((await verdict(first.page)).startsWith(verdictFor(27)));
    assert.ok((await verdict(second.page)).startsWith(verdictFor(5)));
    assert.deepEqual([...first.errors, ...second.errors], []);
  });
}

test("Chromium: a frozen page goes on where it was", async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser);
  const client = await page.createCDPSession();
  await answerAndGoOn(page, 3);
  await answerAndGoOn(page, 3);
  await client.send("Page.setWebLifecycleState", { state: "frozen" });
  await client.send("Page.setWebLifecycleState", { state: "active" });
  assert.equal(await questionNumber(page), 3);
  // Headless Chromium draws no more frames for a page unfrozen so, and puppeteer's clicks wait
  // for one: the elements are clicked from the page.
  for (const points of answersFor(27).slice(2))
    await answerAndGoOn(page, points, (element) => element.evaluate((e) => e.click()));
  assert.ok((await verdict(page)).startsWith(verdictFor(27)));
  assert.deepEqual(errors, []);
});

for (const name of ["Chromium", "Firefox ESR"]) {
  test(`${name}: nothing is fetched beyond the page until the link is pressed`, async (t) => {
    const browser = await launch(name, t);
    const { page, requests, errors } = await openPage(browser);
    const beyond = () => requests.filter((url) => url !== address && !/^(data|blob):/.test(url));
    for (const points of answersFor(15))
      await answerAndGoOn(page, points);
    const { form } = await front(page);
    await (await button(page, "О программе")).click();
    await frontLeaves(page, form);
    assert.deepEqual(beyond(), [], "fetched before the link was pressed");
    const opened = new Promise((done) => browser.once("targetcreated", done));
    await (await button(page, "Перейти на сайт ZELTORAN")).click();
    const target = await opened;
    assert.match(target.url(), /^https:\/\/zeltoran\.example\/|^about:blank$/);
    assert.deepEqual(beyond(), [], "the page itself fetches nothing: the new tab does");
    assert.deepEqual(errors, []);
  });
}
