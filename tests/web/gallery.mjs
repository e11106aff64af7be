// Pictures of every window a visitor sees, as Chromium draws the page, in the folder given as
// the first argument: the nine questions, the reminder, the result window for a total of each
// band, the about window (the list of tests/Views.h); and the first question as Firefox ESR
// draws it. Each window from a fresh page, reached as a visitor reaches it.

import path from "node:path";
import puppeteer from "puppeteer-core";
import {
  answerAndGoOn, answersFor, browsers, button, front, frontLeaves, frontWindow, openPage,
} from "./quiz-page.mjs";

const folder = process.argv[2];
const viewport = { width: 800, height: 600, deviceScaleFactor: 1 };

const views = [
  ...Array.from({ length: 9 }, (_, index) => ({
    name: `question-${index + 1}`,
    reach: async (page) => {
      for (let before = 0; before < index; ++before)
        await answerAndGoOn(page, 3);
      return frontWindow(page);
    },
  })),
  {
    name: "reminder",
    reach: async (page) => {
      await (await button(page, "Дальше")).click();
      return page.waitForSelector("dialog:modal");
    },
  },
  ...[27, 15, 8, 5].map((total) => ({
    name: `result-${total}`,
    reach: async (page) => {
      for (const points of answersFor(total))
        await answerAndGoOn(page, points);
      return frontWindow(page);
    },
  })),
  {
    name: "about",
    reach: async (page) => {
      const { form } = await front(page);
      await (await button(page, "О программе")).click();
      await frontLeaves(page, form);
      return frontWindow(page);
    },
  },
];

async function render(browserName, chosen, suffix) {
  const browser = await puppeteer.launch(browsers[browserName]);
  try {
    for (const view of chosen) {
      const { page, errors } = await openPage(browser, { viewport });
      const window = await view.reach(page);
      await page.evaluate(() => document.fonts.ready);
      const file = path.join(folder, `${view.name}${suffix}.png`);
      await window.screenshot({ path: file });
      if (errors.length)
        throw new Error(`${view.name}: ${errors.join("; ")}`);
      console.log(file);
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

await render("Chromium", views, "");
await render("Firefox ESR", views.slice(0, 1), "-firefox");
