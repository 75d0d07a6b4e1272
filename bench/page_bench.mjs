// The page's start-up in a real browser against a floor page, and the site's
// size. Not a test: it prints figures.
//
//     node bench/page_bench.mjs --site DIR --modules DIR [--browser chromium|firefox|webkit] [--pairs N]
//
// The floor is the installed index.html with its scripts removed and the three
// results already written in: the same elements and styles, no program. The
// floor and the site are loaded alternately, in pairs (which of the two goes
// first alternates too), each in a new browser context with the cache off,
// from a copy of the site served on 127.0.0.1. Measured from the navigation's
// start (performance.now()):
//   floor  DOMContentLoaded
//   site   "GO enabled", when the program has enabled GO; the page presses GO
//          at once, and "texts shown" is when the three results are there.
// GO's handling is timed in the page around the click (the handler runs in
// it): the first press, then later presses on the same page.
// --modules is the folder whose node_modules holds puppeteer-core.
//
// WebKit (WebKitGTK's MiniBrowser over WebDriver, webkit.mjs; it needs an X
// display: tools/testing/with-x) has no script that runs before a document's
// own, so there the watcher is a file of its own that the site's page and the
// floor both load first in their heads, and each load is a new automation
// session, private and so with nothing kept. Its timer gives whole
// milliseconds.
import { createRequire } from "node:module";
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { serveFolder } from "../tools/testing/serve-web.mjs";
import { startWebKit } from "../app/web/tests/webkit.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        modules: { type: "string" },
        browser: { type: "string", default: "chromium" },
        pairs: { type: "string", default: "15" },
    },
});
const webkit = options.browser === "webkit";
const puppeteer = webkit ? null : createRequire(join(resolve(options.modules), "package.json"))("puppeteer-core");
const results = { Acoords: "(0.59 , 0.348)", Bcoords: "(1.41 , -0.348)", ABlabel: "1.076" };
const laterPresses = 50;

// The PNG icons are fetched only to install the site as an app; the rest is
// what a visit loads.
const sizes = { all: { raw: 0, gzipped: 0 }, visit: { raw: 0, gzipped: 0 } };
for (const name of (await readdir(options.site)).sort()) {
    const body = await readFile(join(options.site, name));
    const packed = gzipSync(body, { level: 9 }).length;
    for (const kind of name.endsWith(".png") ? ["all"] : ["all", "visit"]) {
        sizes[kind].raw += body.length;
        sizes[kind].gzipped += packed;
    }
    console.log(`${name.padEnd(44)} ${String(body.length).padStart(7)} B  gzipped ${String(packed).padStart(6)} B`);
}
const kib = bytes => `${bytes} B (${(bytes / 1024).toFixed(1)} KiB)`;
console.log(`site: ${kib(sizes.all.raw)}, gzipped ${kib(sizes.all.gzipped)}`);
console.log(`site without the install icons: ${kib(sizes.visit.raw)}, gzipped ${kib(sizes.visit.gzipped)}`);

// The floor page beside the site, so that both share the server and styles.
const served = await mkdtemp(join(tmpdir(), "page-bench-"));
await cp(options.site, served, { recursive: true });
let floor = await readFile(join(options.site, "index.html"), "utf8");
floor = floor.replace(/^<script[^>]*>[^]*?<\/script>\n/gm, "").replace(/^<link rel="(preload|modulepreload)"[^>]*>\n/gm, "");
for (const [id, text] of Object.entries(results))
    floor = floor.replace(new RegExp(`(<span id="${id}"[^>]*>)[^<]*(</span>)`), `$1${text}$2`);

// Written into the page before its scripts run: marks when GO is enabled,
// presses it, and marks when the texts are shown.
function watch() {
    const marks = {};
    window.benchMarks = marks;
    new MutationObserver(() => {
        const go = document.getElementById("Button1");
        if (go && !go.disabled && marks.ready === undefined) {
            marks.ready = performance.now();
            go.click();
            marks.firstPress = performance.now() - marks.ready;
        }
        const distance = document.getElementById("ABlabel");
        if (distance && distance.textContent === "1.076" && marks.shown === undefined)
            marks.shown = performance.now();
    }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
}
let siteUrl = server => server.url;
let webkitVersion;
if (webkit) {
    const watcher = '<script src="bench-watch.js"></script>\n';
    await writeFile(join(served, "bench-watch.js"), `(${watch})();\n`);
    const page = await readFile(join(options.site, "index.html"), "utf8");
    await writeFile(join(served, "watched.html"), page.replace(/^<script/m, `${watcher}<script`));
    floor = floor.replace(/^<link rel="stylesheet"/m, `${watcher}<link rel="stylesheet"`);
    siteUrl = server => server.url + "watched.html";
}
await writeFile(join(served, "floor.html"), floor);

const server = await serveFolder(served);
const browser = webkit ? null : options.browser === "firefox"
    ? await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true })
    : await puppeteer.launch({ browser: "chrome", executablePath: "/usr/bin/chromium", headless: true,
        args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync",
            ...(process.getuid() === 0 ? ["--no-sandbox"] : [])] });

// Opens a page in a new context with the cache off; runs `prepare` in it
// before its document's scripts (in WebKit, the page carries it). Resolves
// with the page, whose evaluate() runs a function in it, and close().
async function open(url, prepare, wait) {
    if (webkit) {
        const session = await startWebKit();
        webkitVersion = session.version;
        await session.goto(url);
        await session.waitFor(wait);
        return { page: session, context: session };
    }
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
        await page.setCacheEnabled(false);
    } catch {
        // A new context starts with an empty cache anyway.
    }
    if (prepare) await page.evaluateOnNewDocument(prepare);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(wait, { timeout: 30000 });
    return { context, page };
}

async function loadFloor() {
    const { context, page } = await open(server.url + "floor.html", null,
        () => performance.getEntriesByType("navigation")[0]?.domContentLoadedEventStart > 0);
    const ready = await page.evaluate(() => performance.getEntriesByType("navigation")[0].domContentLoadedEventStart);
    await context.close();
    return ready;
}

async function loadSite() {
    const { context, page } = await open(siteUrl(server), watch, () => window.benchMarks?.shown !== undefined);
    const marks = await page.evaluate((presses) => {
        const go = document.getElementById("Button1");
        const times = [];
        for (let i = 0; i < presses; ++i) {
            const start = performance.now();
            go.click();
            times.push(performance.now() - start);
        }
        times.sort((a, b) => a - b);
        return { ...window.benchMarks, laterPress: times[Math.floor(times.length / 2)] };
    }, laterPresses);
    await context.close();
    return marks;
}

const version = webkit ? null : await browser.version();
const floors = [];
const sites = [];
try {
    // One unmeasured pair, so that neither pays for the browser's first page.
    await loadFloor();
    await loadSite();
    for (let pair = 0; pair < Number(options.pairs); ++pair) {
        if (pair % 2) {
            sites.push(await loadSite());
            floors.push(await loadFloor());
        } else {
            floors.push(await loadFloor());
            sites.push(await loadSite());
        }
    }
} finally {
    await browser?.close();
    await server.close();
    await rm(served, { recursive: true });
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length / 2;
    return sorted.length % 2 ? sorted[Math.floor(middle)] : (sorted[middle - 1] + sorted[middle]) / 2;
}
function summary(values, digits = 1) {
    const sorted = [...values].sort((a, b) => a - b);
    return `${median(values).toFixed(digits).padStart(7)} ms (${sorted[0].toFixed(digits)}–${sorted.at(-1).toFixed(digits)})`;
}
const floorMedian = median(floors);
console.log(`${version ?? `WebKitGTK ${webkitVersion}`}, ${floors.length} pairs, median (range) from navigation start:`);
console.log(`  floor, DOMContentLoaded:  ${summary(floors)}`);
console.log(`  site, GO enabled:         ${summary(sites.map(m => m.ready))}   ${(median(sites.map(m => m.ready)) / floorMedian).toFixed(2)} × floor`);
console.log(`  site, texts shown:        ${summary(sites.map(m => m.shown))}   ${(median(sites.map(m => m.shown)) / floorMedian).toFixed(2)} × floor`);
console.log(`  GO's first press:         ${summary(sites.map(m => m.firstPress), 2)}`);
console.log(`  GO's later presses:       ${summary(sites.map(m => m.laterPress), 3)} (median of ${laterPresses} per page)`);
