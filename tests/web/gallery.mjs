// Pictures of every window a visitor sees, as Chromium draws the page, in the folder given as
// the first argument: the nine questions, the reminder, the result window for a total of each
// band, the about window (the one table of them); the first question, the result for 27 points
// and the about window at twice the density (…@2x.png); the first question as Firefox ESR draws
// it, and as Chromium draws it in high contrast; and four of them as a phone held upright shows
// them, the whole screen, in a column. Each window from a fresh page, reached as a visitor
// reaches it.

import path from "node:path";
import puppeteer from "puppeteer-core";
import { browsers, forceColours, openPage, reach, views } from "./quiz-page.mjs";

const folder = process.argv[2];
const desktop = { width: 800, height: 600, deviceScaleFactor: 1 };
const dense = { ...desktop, deviceScaleFactor: 2 };
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

async function render(browserName, chosen, prefix, suffix, viewport, { highContrast } = {}) {
  const browser = await puppeteer.launch(browsers[browserName]);
  try {
    for (const view of chosen) {
      const { page, errors } = await openPage(browser, { viewport });
      if (highContrast)
        await forceColours(page);
      const window = await reach(page, view);
      await page.evaluate(() => document.fonts.ready);
      const file = path.join(folder, `${prefix}${view.name}${suffix}.png`);
      if (viewport === phone) {
        await page.mouse.move(0, 0);
        await page.screenshot({ path: file });
      } else {
        await window.screenshot({ path: file });
      }
      if (errors.length)
        throw new Error(`${view.name}: ${errors.join("; ")}`);
      console.log(file);
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

await render("Chromium", views, "", "", desktop);
await render("Chromium", views.filter((view) => ["question-1", "result-27", "about"].includes(view.name)),
             "", "@2x", dense);
await render("Firefox ESR", views.slice(0, 1), "", "-firefox", desktop);
await render("Chromium", views.slice(0, 1), "", "-high-contrast", desktop, { highContrast: true });
await render("Chromium", views.filter((view) =>
  ["question-1", "reminder", "result-27", "about"].includes(view.name)), "phone-", "", phone);
