// The page in a real browser, against the installed site served from 127.0.0.1:
// Debian's Chromium over the DevTools protocol, or Firefox ESR over WebDriver
// BiDi, both driven by puppeteer-core, or WebKitGTK's MiniBrowser over plain
// WebDriver (webkit.mjs), which needs an X display.
//
//     node page_test.mjs --browser chromium|firefox|webkit --site DIR --modules DIR
//                        [--screenshot FILE]
//
// --modules is the folder whose node_modules holds puppeteer-core
// (package.json and package-lock.json beside this file). Prints each check
// and "N passed, N failed"; exits non-zero when any failed.
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { inflateSync } from "node:zlib";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { serveFolder } from "../../../tools/testing/serve-web.mjs";
import { consoleAtLoad, startWebKit } from "./webkit.mjs";

const { values: options } = parseArgs({
    options: {
        browser: { type: "string" },
        site: { type: "string" },
        modules: { type: "string" },
        screenshot: { type: "string" },
    },
});
const puppeteer = options.browser === "webkit" ? null
    : createRequire(join(resolve(options.modules), "package.json"))("puppeteer-core");

// The design: client bounds and initial text of each control, in pixels at 96 dpi.
const design = [
    { name: "Label1", left: 16, top: 16, width: 34, height: 16, text: "y=x^2" },
    { name: "Label2", left: 16, top: 48, width: 57, height: 16, text: "y=-(x-2)^2" },
    { name: "Label3", left: 16, top: 80, width: 100, height: 16, text: "shortest distance" },
    { name: "Label4", left: 16, top: 112, width: 9, height: 16, text: "A" },
    { name: "Label5", left: 16, top: 144, width: 9, height: 16, text: "B" },
    { name: "Acoords", left: 40, top: 112, width: 48, height: 16, text: "Acoords" },
    { name: "Bcoords", left: 40, top: 144, width: 48, height: 16, text: "Bcoords" },
    { name: "ABlabel", left: 144, top: 80, width: 45, height: 16, text: "ABlabel" },
    { name: "Button1", left: 232, top: 16, width: 75, height: 25, text: "GO" },
];
// The outer bounds 328 x 208 less a 4 px frame on each side and a 23 px caption.
const clientSize = { width: 320, height: 177 };
const results = { Acoords: "(0.59 , 0.348)", Bcoords: "(1.41 , -0.348)", ABlabel: "1.076" };
const announcement = "A (0.59 , 0.348), B (1.41 , -0.348), shortest distance 1.076";
// A label's width is the sum of its glyphs' advances. The design's widths are
// whole pixels (each advance rounded, as hinted GDI text is); a browser adds
// unrounded advances, so a width may differ by up to about one pixel in each
// direction, a little more over 17 characters. Positions and heights are exact.
const widthTolerance = 2;
// What the page may ask the server for: the folder and the site's files, which
// tools/test-web checks the install to have written and nothing else.
const siteFiles = new Set(["/", ...(await readdir(options.site)).map(name => `/${name}`)]);

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
    if (ok) ++passed;
    else ++failed;
    console.log(`${ok ? "ok  " : "FAIL"} ${options.browser}: ${name}${detail ? ` (${detail})` : ""}`);
}

const site = await serveFolder(options.site);
const profile = await mkdtemp(join(tmpdir(), "page-test-"));
try {
    if (options.browser === "webkit") {
        await testWebKit();
    } else {
        const browser = await launch(options.browser);
        try {
            // The installed app, the phone and forced colours in a page of
            // their own are tested through Chromium's DevTools protocol.
            const chromiumOnly = [testInstallable, testOffline, testNewVersion, testPhone, testColours];
            for (const test of [testPage, testKeyboard, testLocale, testWithoutWebAssembly, testPolicy,
                ...(options.browser === "chromium" ? chromiumOnly : [testFirefoxColours])]) {
                try {
                    await test(browser);
                } catch (error) {
                    check(`${test.name} ran to its end`, false, error.stack);
                }
            }
        } finally {
            await browser.close();
        }
    }
} finally {
    await site.close();
    await rm(profile, { recursive: true, force: true });
}
console.log(`${options.browser}: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

async function launch(kind, firefoxPrefs = {}) {
    if (kind === "chromium") {
        const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--lang=en-US"];
        // Chromium's sandbox needs user namespaces that root in a container lacks.
        if (process.getuid() === 0) args.push("--no-sandbox");
        return puppeteer.launch({ browser: "chrome", executablePath: "/usr/bin/chromium",
            headless: true, args, userDataDir: join(profile, "chromium") });
    }
    if (kind === "firefox") {
        return puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr",
            headless: true, extraPrefsFirefox: { "intl.locale.requested": "en-US", ...firefoxPrefs } });
    }
    throw new Error(`unknown browser ${kind}`);
}

// A page on the site that records console errors and every request it makes;
// opened by the browser or by one of its contexts.
async function openPage(browser, { beforeLoad, url = site.url,
    viewport = { width: 640, height: 400 } } = {}) {
    const page = await browser.newPage();
    const record = { errors: [], requests: [] };
    page.on("console", message => {
        if (message.type() === "error") record.errors.push(message.text());
    });
    page.on("pageerror", error => record.errors.push(String(error)));
    page.on("request", request => record.requests.push(request.url()));
    if (beforeLoad) await beforeLoad(page);
    await page.setViewport(viewport);
    await page.goto(url, { waitUntil: "load" });
    return { page, record };
}

async function waitForProgram(page) {
    await page.waitForFunction(() => !document.getElementById("Button1").disabled, { timeout: 30000 });
}

async function rectOf(page, id) {
    return page.$eval(`#${id}`, element => {
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
}

async function textsOf(page, ids) {
    return page.evaluate(list => Object.fromEntries(
        list.map(id => [id, document.getElementById(id).textContent])), ids);
}

// Announcements made so far: each is a text added to the live region.
async function watchAnnouncements(page) {
    await page.evaluate(() => {
        window.announced = [];
        new MutationObserver(records => {
            for (const record of records)
                for (const node of record.addedNodes) window.announced.push(node.textContent);
        }).observe(document.getElementById("Announcement"), { childList: true, subtree: true });
    });
}

// GO's focus ring by Tab against GO unfocused, then the colours after a press,
// on screenshot pixels in one colour mode.
async function checkFocusAndColours(page, mode, rects) {
    await page.keyboard.press("Tab");
    const focus = await page.evaluate(() => document.activeElement.id);
    const focused = await drawnPixels(page);
    await page.evaluate(() => document.activeElement.blur());
    checkFocusRing(mode.name, await drawnPixels(page), focused, rects.Button1, focus);
    await page.click("#Button1");
    await page.evaluate(() => document.activeElement.blur());
    checkColours(mode, await drawnPixels(page), rects);
}

// Run in the page: the line that says the program cannot start, and GO.
function loadFailureState() {
    const line = document.getElementById("LoadFailure");
    const button = document.getElementById("Button1");
    return { line: line.textContent, lineShown: line.getClientRects().length > 0,
        buttonShown: button.getClientRects().length > 0 };
}

function checkLoadFailure(when, state) {
    check(`${when} one line says so and GO is gone`,
        state.lineShown && !state.buttonShown &&
        state.line === "GO cannot work here: this browser could not start the program's WebAssembly.",
        JSON.stringify(state));
}

// Run in the page: the client area's colour, and the system's button face.
function clientAreaColours() {
    const probe = document.createElement("div");
    probe.style.backgroundColor = "ButtonFace";
    document.body.append(probe);
    const expected = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return { expected, actual: getComputedStyle(document.getElementById("Form1")).backgroundColor };
}

function format(r) {
    return `${r.left},${r.top} ${r.width.toFixed(2)}x${r.height.toFixed(2)}`;
}

async function testPage(browser) {
    // Registered before the page's own script, so it runs before the loader's.
    const { page, record } = await openPage(browser, {
        beforeLoad: p => p.evaluateOnNewDocument(() => document.addEventListener("DOMContentLoaded",
            () => { window.enabledWhenParsed = !document.getElementById("Button1").disabled; },
            { once: true })),
    });
    await waitForProgram(page);
    check("the form has started when the parse ends, not after DOMContentLoaded",
        await page.evaluate(() => window.enabledWhenParsed) === true);

    check("title is the caption", (await page.title()) === "Form1", await page.title());
    const client = await rectOf(page, "Form1");
    check("client area at the page's origin, of the client size",
        client.left === 0 && client.top === 0 && client.width === clientSize.width &&
        client.height === clientSize.height, format(client));
    const colours = await page.evaluate(clientAreaColours);
    check("client area in the button-face colour", colours.actual === colours.expected,
        `${colours.actual}, ButtonFace ${colours.expected}`);

    const initial = await textsOf(page, design.map(c => c.name));
    for (const control of design) {
        const r = await rectOf(page, control.name);
        const isLabel = control.name !== "Button1";
        const ok = r.left === control.left && r.top === control.top && r.height === control.height &&
            Math.abs(r.width - control.width) <= (isLabel ? widthTolerance : 0);
        check(`${control.name} "${control.text}" at its designed bounds`,
            ok && initial[control.name] === control.text,
            `"${initial[control.name]}" ${format(r)}, design ${control.left},${control.top} ${control.width}x${control.height}`);
    }

    if (options.browser === "chromium") {
        // The fonts actually drawn: the faces the form names, or their substitutes.
        const session = await page.createCDPSession();
        await session.send("DOM.enable");
        await session.send("CSS.enable");
        const { root } = await session.send("DOM.getDocument");
        for (const id of ["Label3", "Button1"]) {
            const { nodeId } = await session.send("DOM.querySelector", { nodeId: root.nodeId, selector: `#${id}` });
            const { fonts } = await session.send("CSS.getPlatformFontsForNode", { nodeId });
            const families = fonts.map(f => f.familyName);
            check(`${id} drawn in Arial or a font with its metrics`,
                families.length > 0 && families.every(f => ["Arial", "Liberation Sans", "Arimo"].includes(f)),
                families.join(", "));
        }
    }

    const region = await page.$eval("#Announcement", e => ({
        live: e.getAttribute("aria-live"), atomic: e.getAttribute("aria-atomic"), text: e.textContent }));
    check("a polite live region is there from the start, silent at load",
        region.live === "polite" && region.atomic === "true" && region.text === "", JSON.stringify(region));
    await watchAnnouncements(page);

    for (const press of [1, 2]) {
        const before = await textsOf(page, Object.keys(results));
        await page.click("#Button1");
        const after = await textsOf(page, Object.keys(results));
        check(`press ${press} by the pointer shows the results`,
            JSON.stringify(after) === JSON.stringify(results),
            `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
        const announced = await page.evaluate(() => window.announced);
        check(`press ${press} announces the results once`,
            announced.length === press && announced[press - 1].trim() === announcement,
            JSON.stringify(announced));
    }
    // A screen reader drops a live region's text that is the same as the last.
    const [first, second] = await page.evaluate(() => window.announced);
    check("the same results twice are two different texts to a screen reader", first !== second,
        JSON.stringify([first, second]));
    // Each result label still starts at its designed left edge and fits its new text.
    for (const name of Object.keys(results)) {
        const fit = await page.$eval(`#${name}`, element => {
            const range = document.createRange();
            range.selectNodeContents(element);
            return { box: element.getBoundingClientRect().toJSON(), text: range.getBoundingClientRect().width };
        });
        const control = design.find(c => c.name === name);
        check(`${name} fits "${results[name]}" from its left edge`,
            fit.box.left === control.left && Math.abs(fit.box.width - fit.text) < 0.5,
            `${format(fit.box)}, text ${fit.text.toFixed(2)} wide`);
    }

    if (options.screenshot) {
        await page.evaluate(() => document.activeElement.blur());
        await (await page.$("#Form1")).screenshot({ path: options.screenshot });
    }

    const kept = await page.evaluate(() => ({ cookie: document.cookie,
        local: localStorage.length, session: sessionStorage.length }));
    check("no cookie and nothing stored", kept.cookie === "" && kept.local === 0 && kept.session === 0,
        JSON.stringify(kept));
    check("no console error", record.errors.length === 0, record.errors.join(" | "));
    const outside = record.requests.filter(url => !url.startsWith(site.url));
    check("no request outside the site", outside.length === 0, outside.join(" "));
    const unexpected = site.requests.filter(path => !siteFiles.has(path));
    check("every request is for a file of the site", unexpected.length === 0, unexpected.join(" "));
    await page.close();
}

async function testKeyboard(browser) {
    const { page, record } = await openPage(browser);
    await waitForProgram(page);
    const focusable = await page.evaluate(() =>
        [...document.querySelectorAll("body *")].filter(e => e.tabIndex >= 0).map(e => e.id));
    check("GO is the only control in the tab order", JSON.stringify(focusable) === '["Button1"]',
        JSON.stringify(focusable));
    await page.keyboard.press("Tab");
    const first = await page.evaluate(() => document.activeElement.id);
    check("Tab from the page's start moves to GO", first === "Button1", first || "(none)");

    await watchAnnouncements(page);
    let presses = 0;
    for (const [name, key] of [["Enter", "Enter"], ["Space", " "]]) {
        await page.keyboard.press(key);
        ++presses;
        // A key's click may come after the key press has returned (Firefox).
        await page.waitForFunction(n => window.announced.length >= n, { timeout: 10000 }, presses)
            .catch(() => {});
        const texts = await textsOf(page, Object.keys(results));
        const state = await page.evaluate(() => ({
            announced: window.announced.length, focus: document.activeElement.id }));
        check(`${name} on GO shows the results and keeps the focus`,
            JSON.stringify(texts) === JSON.stringify(results) && state.announced === presses &&
            state.focus === "Button1", `${JSON.stringify(texts)}, ${JSON.stringify(state)}`);
    }

    await page.keyboard.press("Tab");
    const second = await page.evaluate(() => document.activeElement.id);
    check("Tab from GO leaves the page", second !== "Button1", second || "(none)");
    check("no console error with the keyboard", record.errors.length === 0, record.errors.join(" | "));
    await page.close();
}

// With a German browser language, whose numbers use ',', the results keep '.'.
// The language is the protocol's locale override, which Intl and the page's
// program see; a --lang switch or a preference changes only the UI's language.
async function testLocale(browser) {
    let page;
    if (options.browser === "chromium") {
        page = (await openPage(browser, {
            beforeLoad: async p => (await p.createCDPSession()).send("Emulation.setLocaleOverride", { locale: "de-DE" }),
        })).page;
    } else {
        await browser.connection.send("emulation.setLocaleOverride", { locale: "de-DE", userContexts: ["default"] });
        page = (await openPage(browser)).page;
    }
    try {
        await waitForProgram(page);
        const number = await page.evaluate(() => new Intl.NumberFormat().format(0.5));
        check("the page runs in a ',' locale", number === "0,5", number);
        await page.click("#Button1");
        const texts = await textsOf(page, Object.keys(results));
        check("in a ',' locale the results keep '.'", JSON.stringify(texts) === JSON.stringify(results),
            JSON.stringify(texts));
        await page.close();
    } finally {
        if (options.browser === "firefox")
            await browser.connection.send("emulation.setLocaleOverride", { locale: null, userContexts: ["default"] });
    }
}

// A browser that has no WebAssembly, or will not compile it.
async function testWithoutWebAssembly(browser) {
    const { page } = await openPage(browser, {
        beforeLoad: p => p.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }),
    });
    await page.waitForFunction(() => !document.getElementById("LoadFailure").hidden, { timeout: 30000 });
    checkLoadFailure("without WebAssembly", await page.evaluate(loadFailureState));
    await page.close();
}

// What the page's policy refuses, tried in the page: an inline script, and a
// worker from outside the site's files (a blob: URL, which worker-src 'self'
// does not allow). Resolves with whether the script ran and the directives
// that each refusal reports.
async function tryOutsidePolicy() {
    // Each refusal is reported as an event, or a worker's also as an error
    // thrown (WebKit); the page waits for both, 5 s at most.
    const refused = [];
    let bothRefused;
    const reported = new Promise(resolve => { bothRefused = resolve; });
    const refuse = directive => {
        refused.push(directive);
        if (refused.length === 2) bothRefused();
    };
    document.addEventListener("securitypolicyviolation", event => refuse(event.effectiveDirective));
    const script = document.createElement("script");
    script.textContent = "window.injected = true;";
    document.head.append(script);
    try {
        new Worker(URL.createObjectURL(new Blob([""], { type: "text/javascript" })));
    } catch (error) {
        refuse(`worker: ${error.name}`);
    }
    await Promise.race([reported, new Promise(resolve => setTimeout(resolve, 5000))]);
    return { injected: window.injected === true, refused: refused.sort() };
}

function checkPolicy(tried) {
    check("the policy refuses an injected script and a worker from outside the site",
        !tried.injected && tried.refused.some(d => d.startsWith("script-src")) &&
        tried.refused.some(d => d.startsWith("worker")), JSON.stringify(tried));
}

async function testPolicy(browser) {
    const { page } = await openPage(browser);
    checkPolicy(await page.evaluate(tryOutsidePolicy));
    await page.close();
}

// Waits until the page's service worker has kept the site's files and serves
// the page, and returns the names of the caches. The page says when its worker
// is active (navigator.serviceWorker.ready, which also answers when that was
// before the question). A worker whose install fails (a file it cannot fetch)
// becomes redundant, which Chromium reports (DevTools' ServiceWorker domain),
// and that ends the wait at once. Its reports do not also serve to see the
// worker active: now and then Chromium sends none for a worker that activates
// while the domain is being enabled, and the wait never ended (once in a
// Debian 13 run of the page test, the page's worker long active).
async function waitForWorker(page) {
    const origin = new URL(page.url()).origin;
    const session = await page.createCDPSession();
    const failed = new Promise((resolve, reject) => {
        session.on("ServiceWorker.workerVersionUpdated", ({ versions }) => {
            for (const version of versions.filter(v => new URL(v.scriptURL).origin === origin)) {
                if (version.status === "redundant") reject(new Error(`${version.scriptURL} failed to install`));
            }
        });
    });
    await session.send("ServiceWorker.enable");
    try {
        return await Promise.race([failed, page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            if (!navigator.serviceWorker.controller)
                await new Promise(resolve => navigator.serviceWorker.addEventListener("controllerchange", resolve));
            return caches.keys();
        })]);
    } finally {
        await session.detach();
    }
}

// The width and height a PNG's header gives.
function pngSize(bytes) {
    const signature = bytes.subarray(0, 8).toString("hex") === "89504e470d0a1a0a";
    return signature ? { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) } : null;
}

// What Chromium asks of a page it offers to install: a manifest it parses with
// no error, and nothing it names as an installability error.
async function testInstallable(browser) {
    // Chromium offers no install in an incognito context: this is the profile's own.
    const { page } = await openPage(browser);
    try {
        const cacheNames = await waitForWorker(page);
        check("the service worker keeps the site in one cache named after the version",
            cacheNames.length === 1 && /^closest-points-\d+\.\d+\.\d+-[0-9a-f]{12}$/.test(cacheNames[0]),
            JSON.stringify(cacheNames));
        const session = await page.createCDPSession();
        const manifest = await session.send("Page.getAppManifest");
        check("Chromium parses the manifest with no error",
            manifest.url === `${site.url}closest-points.webmanifest` && manifest.errors.length === 0,
            `${manifest.url} ${JSON.stringify(manifest.errors)}`);
        const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
        check("Chromium reports no installability error", installabilityErrors.length === 0,
            JSON.stringify(installabilityErrors));

        const data = JSON.parse(manifest.data);
        check("standalone, started and scoped in the site",
            data.display === "standalone" && data.start_url === "./" && data.scope === "./",
            JSON.stringify({ display: data.display, start_url: data.start_url, scope: data.scope }));
        // The installed window's frame and splash in the client area's colour.
        const face = await page.evaluate(() => getComputedStyle(document.getElementById("Form1")).backgroundColor);
        const hex = `#${parseColour(face).map(c => c.toString(16).padStart(2, "0")).join("")}`;
        check("theme and background colours are the client area's",
            data.theme_color === hex && data.background_color === hex,
            `${data.theme_color}, ${data.background_color}, client area ${hex}`);
        for (const icon of data.icons.filter(i => i.type === "image/png")) {
            const response = await fetch(new URL(icon.src, site.url));
            const size = pngSize(Buffer.from(await response.arrayBuffer()));
            check(`icon ${icon.src} is a PNG of ${icon.sizes}`,
                response.ok && size && `${size.width}x${size.height}` === icon.sizes, JSON.stringify(size));
        }
        const pngSizes = data.icons.map(i => i.sizes);
        check("icons of 192 and 512 pixels", pngSizes.includes("192x192") && pngSizes.includes("512x512"),
            pngSizes.join(" "));
    } finally {
        await page.close();
    }
}

// After one visit the page opens, and GO works, with the server gone and the
// network off.
async function testOffline(browser) {
    const server = await serveFolder(options.site);
    const context = await browser.createBrowserContext();
    try {
        const { page, record } = await openPage(context, { url: server.url });
        await waitForWorker(page);
        await server.close();
        await page.setOfflineMode(true);
        await page.reload({ waitUntil: "load" });
        await waitForProgram(page);
        await page.click("#Button1");
        const texts = await textsOf(page, Object.keys(results));
        check("offline, the page reloads and GO shows the results",
            JSON.stringify(texts) === JSON.stringify(results), JSON.stringify(texts));
        check("no console error offline", record.errors.length === 0, record.errors.join(" | "));
    } finally {
        await context.close();
        await server.close();
    }
}

// A site rebuilt with another version replaces the kept files: the new worker
// fetches them, the old cache goes, and the page offline is the new one.
async function testNewVersion(browser) {
    const folder = await mkdtemp(join(tmpdir(), "page-site-"));
    await cp(options.site, folder, { recursive: true });
    const server = await serveFolder(folder);
    const context = await browser.createBrowserContext();
    try {
        const { page } = await openPage(context, { url: server.url });
        const [first] = await waitForWorker(page);

        // The rebuild: a changed file and the worker written for version 9.9.9
        // as the build writes it.
        const pageFile = join(folder, "index.html");
        await writeFile(pageFile, (await readFile(pageFile, "utf8")).replace("<html ", '<html data-build="9.9.9" '));
        const worker = join(folder, "service-worker.js");
        const files = (await readdir(folder)).filter(name => name !== "service-worker.js")
            .map(name => join(folder, name));
        const here = dirname(fileURLToPath(import.meta.url));
        execFileSync("cmake", [`-DTEMPLATE=${join(here, "..", "service-worker.js.in")}`,
            `-DOUTPUT=${worker}`, "-DVERSION=9.9.9", `-DFILES=${files.join(";")}`,
            "-P", join(here, "..", "write_service_worker.cmake")]);

        const update = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update();
            const worker = registration.installing || registration.waiting;
            if (!worker) return { state: "no new worker" };
            // A worker whose install failed becomes redundant at once.
            await new Promise(resolve => {
                const settled = () => ["activated", "redundant"].includes(worker.state) && resolve();
                worker.addEventListener("statechange", settled);
                settled();
            });
            return { state: worker.state, caches: await caches.keys() };
        });
        check("the new version's worker takes over and the old cache goes",
            update.state === "activated" && update.caches.length === 1 &&
            update.caches[0].startsWith("closest-points-9.9.9-") && update.caches[0] !== first,
            `${first} -> ${JSON.stringify(update)}`);

        await server.close();
        await page.setOfflineMode(true);
        await page.reload({ waitUntil: "load" });
        await waitForProgram(page);
        const build = await page.evaluate(() => document.documentElement.dataset.build);
        check("offline, the page is the new version's", build === "9.9.9", String(build));
    } finally {
        await context.close();
        await server.close();
        await rm(folder, { recursive: true, force: true });
    }
}

function overlaps(a, b) {
    return a.left < b.left + b.width && b.left < a.left + a.width &&
        a.top < b.top + b.height && b.top < a.top + a.height;
}

// A phone: 360 x 640 CSS pixels at 3 device pixels each, touch only. The page
// is laid out at the phone's width, not zoomed out to a desktop's, and the whole
// client area and every control are in view, none over another.
async function testPhone(browser) {
    const { page, record } = await openPage(browser, {
        viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    await waitForProgram(page);
    const view = await page.evaluate(() => ({ width: innerWidth, scale: visualViewport.scale }));
    check("on a phone the page is laid out at the phone's width, not zoomed out",
        view.width === 360 && view.scale === 1, JSON.stringify(view));

    const layout = async () => {
        const rects = {};
        for (const name of ["Form1", ...design.map(c => c.name)]) rects[name] = await rectOf(page, name);
        const client = rects.Form1;
        const problems = [];
        if (client.left < 0 || client.top < 0 || client.left + client.width > 360 || client.top + client.height > 640)
            problems.push(`client area ${format(client)} out of view`);
        for (const [i, a] of design.entries()) {
            const r = rects[a.name];
            if (r.left < 0 || r.top < 0 || r.left + r.width > client.width || r.top + r.height > client.height)
                problems.push(`${a.name} ${format(r)} outside the client area`);
            for (const b of design.slice(i + 1))
                if (overlaps(r, rects[b.name])) problems.push(`${a.name} over ${b.name}`);
        }
        return problems;
    };
    const before = await layout();
    check("on a phone the client area is in view and no control is over another",
        before.length === 0, before.join("; "));
    await page.tap("#Button1");
    const texts = await textsOf(page, Object.keys(results));
    check("on a phone a tap on GO shows the results", JSON.stringify(texts) === JSON.stringify(results),
        JSON.stringify(texts));
    const after = await layout();
    check("on a phone, after GO, still no control over another", after.length === 0, after.join("; "));
    check("no console error on a phone", record.errors.length === 0, record.errors.join(" | "));
    await page.close();
}

function parseColour(css) {
    const numbers = css.match(/[\d.]+/g).map(Number);
    if (numbers.length === 4 && numbers[3] !== 1) throw new Error(`translucent colour ${css}`);
    return numbers.slice(0, 3);
}

// WCAG's relative luminance and contrast ratio of two sRGB colours.
function luminance(rgb) {
    const linear = rgb.map(v => {
        const c = v / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}
function contrast(a, b) {
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high + 0.05) / (low + 0.05);
}

// The pixels of a PNG that Chromium writes: 8 bits a channel, RGB or RGBA, not
// interlaced. at(x, y) is the colour of pixel (x, y).
function decodePng(png) {
    const header = png.subarray(16, 29);
    const width = header.readUInt32BE(0);
    const channels = { 2: 3, 6: 4 }[header[9]];
    if (header[8] !== 8 || !channels || header[12] !== 0)
        throw new Error(`unexpected PNG: depth ${header[8]}, colour type ${header[9]}, interlace ${header[12]}`);
    const chunks = [];
    for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at);
        if (png.toString("latin1", at + 4, at + 8) === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + length));
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(chunks));
    const stride = width * channels;
    const rows = raw.length / (stride + 1);
    const pixels = Buffer.alloc(rows * stride);
    for (let y = 0; y < rows; ++y) {
        const filter = raw[y * (stride + 1)];
        for (let i = 0; i < stride; ++i) {
            const value = raw[y * (stride + 1) + 1 + i];
            const left = i >= channels ? pixels[y * stride + i - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
            const p = left + up - upLeft;
            const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
            const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            const predicted = [0, left, up, (left + up) >> 1, paeth][filter];
            pixels[y * stride + i] = (value + predicted) & 0xff;
        }
    }
    return (x, y) => {
        const i = Math.round(y) * stride + Math.round(x) * channels;
        return [pixels[i], pixels[i + 1], pixels[i + 2]];
    };
}

// The page as drawn, at a device scale of 1: at(x, y) is the colour at CSS pixel (x, y).
async function drawnPixels(page) {
    return decodePng(await page.screenshot({ type: "png" }));
}

// The greatest contrast with `background` of any pixel in the rectangle: the
// core of a glyph, or an edge, where antialiasing has not blended it away.
function mostContrast(at, r, background) {
    let most = 1;
    for (let y = Math.ceil(r.top); y < Math.floor(r.top + r.height); ++y)
        for (let x = Math.ceil(r.left); x < Math.floor(r.left + r.width); ++x)
            most = Math.max(most, contrast(at(x, y), background));
    return most;
}

// The page in the user's colours: light, dark, and the forced colours of high
// contrast in either, measured on the pixels drawn. The client area is light or
// dark as the user's choice is, every label and GO's text stand out from what
// is behind them by at least 4.5:1, and GO's edge from the client area by at
// least 3:1, what a control's edge needs to be seen.
async function testColours(browser) {
    const modes = [
        { name: "light", scheme: "light", forced: "none" },
        { name: "dark", scheme: "dark", forced: "none" },
        { name: "forced colours, light", scheme: "light", forced: "active" },
        { name: "forced colours, dark", scheme: "dark", forced: "active" },
    ];
    const { page } = await openPage(browser);
    await waitForProgram(page);
    const rects = {};
    for (const control of design) rects[control.name] = await rectOf(page, control.name);
    const session = await page.createCDPSession();
    for (const mode of modes) {
        await session.send("Emulation.setEmulatedMedia", { features: [
            { name: "prefers-color-scheme", value: mode.scheme }, { name: "forced-colors", value: mode.forced }] });
        const state = await page.evaluate(() => ({
            dark: matchMedia("(prefers-color-scheme: dark)").matches,
            forced: matchMedia("(forced-colors: active)").matches,
        }));
        check(`${mode.name}: the browser is in that mode`,
            state.dark === (mode.scheme === "dark") && state.forced === (mode.forced === "active"),
            JSON.stringify(state));

        await page.reload({ waitUntil: "load" });
        await waitForProgram(page);
        await checkFocusAndColours(page, mode, rects);
        if (options.screenshot && mode.name === "dark")
            await (await page.$("#Form1")).screenshot({ path: options.screenshot.replace(/\.png$/, "-dark.png") });
    }
    await page.close();
}

// The colours drawn after GO, with nothing focused: the client area is light
// or dark as the mode is, every label and GO's text stand out from what is
// behind them by at least 4.5:1, and GO's edge from the client area by at
// least 3:1, what a control's edge needs to be seen.
function checkColours(mode, at, rects) {
    const client = at(4, 4);
    const lightness = luminance(client);
    check(`${mode.name}: the client area is ${mode.scheme}`,
        mode.scheme === "dark" ? lightness < 0.2 : lightness > 0.5,
        `rgb(${client.join(", ")}), luminance ${lightness.toFixed(3)}`);

    const ratios = design.filter(c => c.name !== "Button1")
        .map(c => [c.name, mostContrast(at, rects[c.name], client)]);
    // GO's text against its own face, taken beside the text inside its edge.
    const go = rects.Button1;
    const goFace = at(go.left + 6, go.top + go.height / 2);
    const inside = { left: go.left + 6, top: go.top + 4, width: go.width - 12, height: go.height - 8 };
    ratios.push(["GO", mostContrast(at, inside, goFace)]);
    const low = ratios.filter(([, ratio]) => ratio < 4.5);
    check(`${mode.name}: every label and GO's text at a contrast of 4.5:1 or more`, low.length === 0,
        ratios.map(([name, ratio]) => `${name} ${ratio.toFixed(2)}`).join(", "));

    // GO's edge: its outermost 2 pixels on each side.
    const edges = [{ ...go, height: 2 }, { ...go, top: go.top + go.height - 2, height: 2 },
        { ...go, width: 2 }, { ...go, left: go.left + go.width - 2, width: 2 }];
    const edge = Math.min(...edges.map(r => mostContrast(at, r, client)));
    check(`${mode.name}: GO is drawn as a button, its edge standing out from the client area`, edge >= 3,
        `face rgb(${goFace.join(", ")}), edge contrast ${edge.toFixed(2)}`);
}

// WCAG's focus appearance: the focus indicator is an area at least that of a
// 2 px perimeter of GO (2 x 2 x (75 + 25) = 400 pixels) whose pixels change by
// 3:1 or more between the unfocused and the focused GO. Counted on the pixels
// of GO and 8 px around it, reached by the keyboard (Tab).
function checkFocusRing(modeName, unfocused, focused, go, focus) {
    const needed = 2 * 2 * (go.width + go.height);
    let changed = 0;
    let strong = 0;
    for (let y = go.top - 8; y < go.top + go.height + 8; ++y) {
        for (let x = go.left - 8; x < go.left + go.width + 8; ++x) {
            const ratio = contrast(unfocused(x, y), focused(x, y));
            if (ratio > 1) ++changed;
            if (ratio >= 3) ++strong;
        }
    }
    check(`${modeName}: Tab reaches GO and its focus ring changes ${needed} pixels or more by 3:1 or more`,
        focus === "Button1" && strong >= needed,
        `focus on ${focus || "(none)"}, ${strong} pixels at 3:1 or more, ${changed} changed`);
}

// Firefox in each mode, set by its preferences at start (puppeteer's media
// emulation is the DevTools protocol's): light in the browser under test, and
// in one started for each of the others: a dark content scheme, and forced
// colours ("override the colours specified by the page: always") in the
// system's colours and in white on black, which Firefox takes for a dark
// scheme only with its own colours set so.
async function testFirefoxColours(light) {
    const modes = [
        { name: "light", scheme: "light" },
        { name: "dark", scheme: "dark", prefs: { "layout.css.prefers-color-scheme.content-override": 0 } },
        { name: "forced colours, light", scheme: "light", forced: true,
            prefs: { "browser.display.document_color_use": 2 } },
        { name: "forced colours, dark", scheme: "dark", forced: true,
            prefs: { "browser.display.document_color_use": 2, "browser.display.use_system_colors": false,
                "browser.display.foreground_color": "#ffffff", "browser.display.background_color": "#000000",
                "layout.css.prefers-color-scheme.content-override": 0 } },
    ];
    for (const mode of modes) {
        const browser = mode.prefs ? await launch("firefox", mode.prefs) : light;
        try {
            const { page } = await openPage(browser);
            await waitForProgram(page);
            const state = await page.evaluate(() => ({
                dark: matchMedia("(prefers-color-scheme: dark)").matches,
                forced: matchMedia("(forced-colors: active)").matches,
            }));
            check(`${mode.name}: the browser is in that mode`,
                state.dark === (mode.scheme === "dark") && state.forced === Boolean(mode.forced),
                JSON.stringify(state));
            const rects = {};
            for (const control of design) rects[control.name] = await rectOf(page, control.name);
            await checkFocusAndColours(page, mode, rects);
            await page.close();
        } finally {
            if (browser !== light) await browser.close();
        }
    }
}

// WebKitGTK, over plain WebDriver: a session of MiniBrowser for each colour
// scheme and one in a German locale, each in MiniBrowser's own window size
// (resized by WebDriver on a display with no window manager, its window drew
// no focus ring). What WebDriver cannot give here is left
// to the other engines: the fonts drawn (DevTools), a document without
// WebAssembly (a script before the page's own; instead the policy refuses to
// compile it), the network's log (the page's own resource timing instead), a
// network switched off (the server is stopped instead), a phone's viewport
// and forced colours, which WebKitGTK has no setting for.
async function testWebKit() {
    // The browser's own data (its service worker's cache among them) in the
    // run's folder, not the user's.
    const env = { XDG_DATA_HOME: join(profile, "data"), XDG_CACHE_HOME: join(profile, "cache") };
    const tests = [
        ["light", async webkit => {
            await testWebKitPage(webkit);
            await testWebKitKeyboard(webkit);
            await webkitOpen(webkit);
            checkPolicy(await webkit.evaluate(tryOutsidePolicy));
            await testWebKitColours(webkit, { name: "light", scheme: "light" });
            await testWebKitOffline(webkit);
        }, { env }],
        ["dark", webkit => testWebKitColours(webkit, { name: "dark", scheme: "dark" }),
            { args: ["--dark-mode"], env }],
        ["German", testWebKitLocale, { env: { ...env, LANG: "de_DE.UTF-8", LC_ALL: "de_DE.UTF-8" } }],
        ["without WebAssembly", testWebKitWithoutWebAssembly, { env }],
    ];
    for (const [name, test, settings] of tests) {
        let webkit;
        try {
            webkit = await startWebKit(settings);
            await test(webkit);
        } catch (error) {
            check(`WebKit, ${name}, ran to its end`, false, error.stack);
        } finally {
            await webkit?.close();
        }
    }
    try {
        await testWebKitConsole(env);
    } catch (error) {
        check("WebKit's console ran to its end", false, error.stack);
    }
}


async function webkitOpen(webkit, url = site.url) {
    await webkit.goto(url);
    await webkit.waitFor(() => !document.getElementById("Button1").disabled);
}

async function webkitRects(webkit) {
    return webkit.evaluate(names => Object.fromEntries(names.map(name => {
        const r = document.getElementById(name).getBoundingClientRect();
        return [name, { left: r.left, top: r.top, width: r.width, height: r.height }];
    })), ["Form1", ...design.map(c => c.name)]);
}

function webkitTexts(webkit) {
    return webkit.evaluate(ids => Object.fromEntries(
        ids.map(id => [id, document.getElementById(id).textContent])), Object.keys(results));
}

function webkitWatchAnnouncements(webkit) {
    return webkit.evaluate(() => {
        window.announced = [];
        new MutationObserver(records => {
            for (const record of records)
                for (const node of record.addedNodes) window.announced.push(node.textContent);
        }).observe(document.getElementById("Announcement"), { childList: true, subtree: true });
    });
}

async function testWebKitPage(webkit) {
    const requestsBefore = site.requests.length;
    await webkitOpen(webkit);
    const title = await webkit.title();
    check("title is the caption", title === "Form1", title);
    const rects = await webkitRects(webkit);
    check("client area at the page's origin, of the client size",
        rects.Form1.left === 0 && rects.Form1.top === 0 && rects.Form1.width === clientSize.width &&
        rects.Form1.height === clientSize.height, format(rects.Form1));
    const colours = await webkit.evaluate(clientAreaColours);
    check("client area in the button-face colour", colours.actual === colours.expected,
        `${colours.actual}, ButtonFace ${colours.expected}`);
    const initial = await webkit.evaluate(ids => Object.fromEntries(
        ids.map(id => [id, document.getElementById(id).textContent])), design.map(c => c.name));
    for (const control of design) {
        const r = rects[control.name];
        const isLabel = control.name !== "Button1";
        const ok = r.left === control.left && r.top === control.top && r.height === control.height &&
            Math.abs(r.width - control.width) <= (isLabel ? widthTolerance : 0);
        check(`${control.name} "${control.text}" at its designed bounds`,
            ok && initial[control.name] === control.text,
            `"${initial[control.name]}" ${format(r)}, design ${control.left},${control.top} ${control.width}x${control.height}`);
    }

    const region = await webkit.evaluate(() => {
        const e = document.getElementById("Announcement");
        return { live: e.getAttribute("aria-live"), atomic: e.getAttribute("aria-atomic"), text: e.textContent };
    });
    check("a polite live region is there from the start, silent at load",
        region.live === "polite" && region.atomic === "true" && region.text === "", JSON.stringify(region));
    await webkitWatchAnnouncements(webkit);
    for (const press of [1, 2]) {
        const before = await webkitTexts(webkit);
        await webkit.click("#Button1");
        const after = await webkitTexts(webkit);
        check(`press ${press} by the pointer shows the results`,
            JSON.stringify(after) === JSON.stringify(results),
            `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
        const announced = await webkit.evaluate(() => window.announced);
        check(`press ${press} announces the results once`,
            announced.length === press && announced[press - 1].trim() === announcement,
            JSON.stringify(announced));
    }
    for (const name of Object.keys(results)) {
        const fit = await webkit.evaluate(id => {
            const element = document.getElementById(id);
            const range = document.createRange();
            range.selectNodeContents(element);
            return { box: element.getBoundingClientRect().toJSON(), text: range.getBoundingClientRect().width };
        }, name);
        const control = design.find(c => c.name === name);
        check(`${name} fits "${results[name]}" from its left edge`,
            fit.box.left === control.left && Math.abs(fit.box.width - fit.text) < 0.5,
            `${format(fit.box)}, text ${fit.text.toFixed(2)} wide`);
    }

    const kept = await webkit.evaluate(() => ({ cookie: document.cookie,
        local: localStorage.length, session: sessionStorage.length }));
    check("no cookie and nothing stored", kept.cookie === "" && kept.local === 0 && kept.session === 0,
        JSON.stringify(kept));
    const fetched = await webkit.evaluate(() => performance.getEntriesByType("resource").map(e => e.name));
    const outside = fetched.filter(url => !url.startsWith(site.url));
    check("no request outside the site (the page's resource timing)", outside.length === 0, outside.join(" "));
    const unexpected = site.requests.slice(requestsBefore).filter(path => !siteFiles.has(path));
    check("every request is for a file of the site", unexpected.length === 0, unexpected.join(" "));
}

async function testWebKitKeyboard(webkit) {
    await webkitOpen(webkit);
    const focusable = await webkit.evaluate(() =>
        [...document.querySelectorAll("body *")].filter(e => e.tabIndex >= 0).map(e => e.id));
    check("GO is the only control in the tab order", JSON.stringify(focusable) === '["Button1"]',
        JSON.stringify(focusable));
    await webkit.press("\uE004");
    const first = await webkit.evaluate(() => document.activeElement.id);
    check("Tab from the page's start moves to GO", first === "Button1", first || "(none)");
    await webkitWatchAnnouncements(webkit);
    let presses = 0;
    for (const [name, key] of [["Enter", "\uE007"], ["Space", " "]]) {
        await webkit.press(key);
        ++presses;
        await webkit.waitFor(n => window.announced.length >= n, 10000, presses).catch(() => {});
        const texts = await webkitTexts(webkit);
        const state = await webkit.evaluate(() => ({
            announced: window.announced.length, focus: document.activeElement.id }));
        check(`${name} on GO shows the results and keeps the focus`,
            JSON.stringify(texts) === JSON.stringify(results) && state.announced === presses &&
            state.focus === "Button1", `${JSON.stringify(texts)}, ${JSON.stringify(state)}`);
    }
    // MiniBrowser has no controls of its own to take the focus, so Tab from
    // the page's last stop comes round to its first: GO again, and nothing else.
    await webkit.press("\uE004");
    const second = await webkit.evaluate(() => document.activeElement.id);
    check("Tab from GO comes round to GO, no other element", second === "Button1", second || "(none)");
}

// The colours drawn and GO's focus ring, on the window's screenshot (WebKit's
// element screenshots come back black).
async function testWebKitColours(webkit, mode) {
    await webkitOpen(webkit);
    const dark = await webkit.evaluate(() => matchMedia("(prefers-color-scheme: dark)").matches);
    check(`${mode.name}: the browser is in that mode`, dark === (mode.scheme === "dark"), `dark ${dark}`);
    const rects = await webkitRects(webkit);
    await webkit.press("\uE004");
    const focus = await webkit.evaluate(() => document.activeElement.id);
    const focusedPng = await webkit.screenshot();
    await webkit.evaluate(() => document.activeElement.blur());
    const unfocusedPng = await webkit.screenshot();
    checkFocusRing(mode.name, decodePng(unfocusedPng), decodePng(focusedPng), rects.Button1, focus);
    await webkit.click("#Button1");
    await webkit.evaluate(() => document.activeElement.blur());
    const png = await webkit.screenshot();
    checkColours(mode, decodePng(png), rects);
    if (options.screenshot)
        await writeFile(options.screenshot.replace(/\.png$/, mode.scheme === "dark" ? "-dark.png" : ".png"), png);
}

// The service worker keeps the site, nine files in one cache, and with the
// server gone the page reloads and GO works.
async function testWebKitOffline(webkit) {
    const server = await serveFolder(options.site);
    try {
        await webkitOpen(webkit, server.url);
        const kept = await webkit.evaluate(async () => {
            await navigator.serviceWorker.ready;
            if (!navigator.serviceWorker.controller)
                await new Promise(resolve => navigator.serviceWorker.addEventListener("controllerchange", resolve));
            const names = await caches.keys();
            return { names, files: names.length ? (await (await caches.open(names[0])).keys()).length : 0 };
        });
        check("the service worker keeps the site's nine files in one cache named after the version",
            kept.names.length === 1 && /^closest-points-\d+\.\d+\.\d+-[0-9a-f]{12}$/.test(kept.names[0]) &&
            kept.files === 9, JSON.stringify(kept));
        await server.close();
        await webkit.reload();
        await webkit.waitFor(() => !document.getElementById("Button1").disabled);
        await webkit.click("#Button1");
        const texts = await webkitTexts(webkit);
        check("with the server gone, the page reloads and GO shows the results",
            JSON.stringify(texts) === JSON.stringify(results), JSON.stringify(texts));
    } finally {
        await server.close();
    }
}

async function testWebKitLocale(webkit) {
    await webkitOpen(webkit);
    const number = await webkit.evaluate(() => new Intl.NumberFormat().format(0.5));
    check("the page runs in a ',' locale", number === "0,5", number);
    await webkit.click("#Button1");
    const texts = await webkitTexts(webkit);
    check("in a ',' locale the results keep '.'", JSON.stringify(texts) === JSON.stringify(results),
        JSON.stringify(texts));
}

// A browser that will not compile the program: a copy of the site whose policy
// lacks 'wasm-unsafe-eval'.
async function testWebKitWithoutWebAssembly(webkit) {
    const folder = await mkdtemp(join(tmpdir(), "page-site-"));
    await cp(options.site, folder, { recursive: true });
    const page = join(folder, "index.html");
    await writeFile(page, (await readFile(page, "utf8")).replace(" 'wasm-unsafe-eval'", ""));
    const server = await serveFolder(folder);
    try {
        await webkit.goto(server.url);
        await webkit.waitFor(() => !document.getElementById("LoadFailure").hidden);
        checkLoadFailure("where WebAssembly may not be compiled",
            await webkit.evaluate(loadFailureState));
    } finally {
        await server.close();
        await rm(folder, { recursive: true, force: true });
    }
}

// WebKit's console at load, from MiniBrowser outside automation: first a page
// that logs an error on purpose, which shows that the console is seen, then the
// site's page in each scheme.
async function testWebKitConsole(env) {
    const folder = await mkdtemp(join(tmpdir(), "page-console-"));
    await writeFile(join(folder, "index.html"), '<!DOCTYPE html><title>probe</title><script src="probe.js"></script>\n');
    await writeFile(join(folder, "probe.js"), 'console.error("probe: an error on purpose");\n');
    const probe = await serveFolder(folder);
    try {
        const seen = await consoleAtLoad(probe.url, env);
        check("WebKit's console is seen: a page's error on purpose shows",
            seen.some(line => line.includes("probe: an error on purpose")), seen.join(" | "));
        for (const args of [[], ["--dark-mode"]]) {
            const lines = await consoleAtLoad(site.url, env, args);
            const errors = lines.filter(line => /\bERROR\b/.test(line));
            check(`no console error at load${args.length ? " in a dark scheme" : ""}`, errors.length === 0,
                lines.join(" | "));
        }
    } finally {
        await probe.close();
        await rm(folder, { recursive: true, force: true });
    }
}
