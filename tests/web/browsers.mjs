// The browsers the page is tested in, as puppeteer-core launches them: Chromium over CDP and
// Firefox ESR over WebDriver BiDi, both headless. WebKit, the third engine, is driven over
// classic WebDriver (webkit.mjs) by the suites that play the quiz and check its drawing.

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

export const webkit = {
  xvfb: process.env.SMEKHOSKOP_XVFB ?? "Xvfb",
  driver: process.env.SMEKHOSKOP_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver",
  binary: process.env.SMEKHOSKOP_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
};
