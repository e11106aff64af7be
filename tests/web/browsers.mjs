// The browsers the page is tested in, as puppeteer-core launches them: Chromium over CDP and
// Firefox ESR over WebDriver BiDi, both headless.

export const browsers = {
  Chromium: {
    executablePath: process.env.SMEKHOSKOP_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    // Root needs no sandbox; the host rules keep any stray address off the network, all but
    // this machine's own.
    args: ["--no-sandbox", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
  },
  "Firefox ESR": {
    browser: "firefox",
    executablePath: process.env.SMEKHOSKOP_FIREFOX ?? "/usr/lib/firefox-esr/firefox-esr",
    headless: true,
  },
};
