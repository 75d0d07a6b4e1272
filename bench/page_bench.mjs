// The page's start-up in a real browser, and the site's size. Not a test: it
// prints figures.
//
//     node bench/page_bench.mjs --site DIR --modules DIR [--browser chromium|firefox] [--runs N]
//
// Each run opens the page in a new browser context (nothing cached), from the
// site served on 127.0.0.1. In the page, from the navigation's start
// (performance.now()): "ready" is when the program has enabled GO; the page then
// presses GO itself at once, and "shown" is when the three results are there.
// --modules is the folder whose node_modules holds puppeteer-core.
import { createRequire } from "node:module";
import { readdir, readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { serveFolder } from "../tools/serve-web.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        modules: { type: "string" },
        browser: { type: "string", default: "chromium" },
        runs: { type: "string", default: "20" },
    },
});
const puppeteer = createRequire(join(resolve(options.modules), "package.json"))("puppeteer-core");

let raw = 0;
let gzipped = 0;
for (const name of await readdir(options.site)) {
    const body = await readFile(join(options.site, name));
    raw += body.length;
    gzipped += gzipSync(body, { level: 9 }).length;
    console.log(`${name.padEnd(44)} ${String(body.length).padStart(7)} B  gzipped ${gzipSync(body, { level: 9 }).length} B`);
}
console.log(`site: ${raw} B (${(raw / 1024).toFixed(1)} KiB), gzipped ${gzipped} B (${(gzipped / 1024).toFixed(1)} KiB)`);

const site = await serveFolder(options.site);
const browser = options.browser === "firefox"
    ? await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true })
    : await puppeteer.launch({ browser: "chrome", executablePath: "/usr/bin/chromium", headless: true,
        args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync",
            ...(process.getuid() === 0 ? ["--no-sandbox"] : [])] });
const marks = [];
try {
    for (let run = 0; run < Number(options.runs); ++run) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.evaluateOnNewDocument(() => {
            const marks = {};
            window.benchMarks = marks;
            new MutationObserver(() => {
                const go = document.getElementById("Button1");
                if (go && !go.disabled && marks.ready === undefined) {
                    marks.ready = performance.now();
                    go.click();
                }
                const distance = document.getElementById("ABlabel");
                if (distance && distance.textContent === "1.076" && marks.shown === undefined)
                    marks.shown = performance.now();
            }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
        });
        await page.goto(site.url);
        await page.waitForFunction(() => window.benchMarks.shown !== undefined, { timeout: 30000 });
        marks.push(await page.evaluate(() => window.benchMarks));
        await context.close();
    }
} finally {
    await browser.close();
    await site.close();
}

function summary(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)];
    return `median ${median.toFixed(1)} ms (${sorted[0].toFixed(1)}–${sorted.at(-1).toFixed(1)})`;
}
console.log(`${options.browser}, ${marks.length} runs, from navigation start:`);
console.log(`  GO ready:      ${summary(marks.map(m => m.ready))}`);
console.log(`  texts shown:   ${summary(marks.map(m => m.shown))}`);
console.log(`  GO's handling: ${summary(marks.map(m => m.shown - m.ready))}`);
