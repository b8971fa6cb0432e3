// The headless Chromium the browser tests open their pages in.

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.error('playwright-core is missing: run scripts/setup --tests (npm ci in tests/browser).');
  process.exit(1);
}

// Debian's Chromium without a sandbox (the tests may run in a container) or a GPU, and
// fetching nothing on its own while a test runs.
export function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A new page of `browser` that records its script errors in `pageErrors` and the text
// of each dialog in `dialogs`, dismissing it: a test checks that none came.
export async function watchedPage(browser, pageErrors, dialogs) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss();
  });
  return page;
}
