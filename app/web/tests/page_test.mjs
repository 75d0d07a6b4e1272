// The page in a real browser, against the installed site served from 127.0.0.1:
// Debian's Chromium over the DevTools protocol, or Firefox ESR over WebDriver
// BiDi, both driven by puppeteer-core.
//
//     node page_test.mjs --browser chromium|firefox --site DIR --modules DIR
//                        [--screenshot FILE]
//
// --modules is the folder whose node_modules holds puppeteer-core
// (package.json and package-lock.json beside this file). Prints each check
// and "N passed, N failed"; exits non-zero when any failed.
import { createRequire } from "node:module";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { serveFolder } from "../../../tools/serve-web.mjs";

const { values: options } = parseArgs({
    options: {
        browser: { type: "string" },
        site: { type: "string" },
        modules: { type: "string" },
        screenshot: { type: "string" },
    },
});
const puppeteer = createRequire(join(resolve(options.modules), "package.json"))("puppeteer-core");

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

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
    if (ok) ++passed;
    else ++failed;
    console.log(`${ok ? "ok  " : "FAIL"} ${options.browser}: ${name}${detail ? ` (${detail})` : ""}`);
}

const site = await serveFolder(options.site);
const profile = await mkdtemp(join(tmpdir(), "page-test-"));
const browser = await launch(options.browser);
try {
    for (const test of [testPage, testKeyboard, testLocale, testWithoutWebAssembly]) {
        try {
            await test(browser);
        } catch (error) {
            check(`${test.name} ran to its end`, false, error.stack);
        }
    }
} finally {
    await browser.close();
    await site.close();
    await rm(profile, { recursive: true, force: true });
}
console.log(`${options.browser}: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

async function launch(kind) {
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
            headless: true, extraPrefsFirefox: { "intl.locale.requested": "en-US" } });
    }
    throw new Error(`unknown browser ${kind}`);
}

// A page on the site that records console errors and every request it makes.
async function openPage(browser, { beforeLoad } = {}) {
    const page = await browser.newPage();
    const record = { errors: [], requests: [] };
    page.on("console", message => {
        if (message.type() === "error") record.errors.push(message.text());
    });
    page.on("pageerror", error => record.errors.push(String(error)));
    page.on("request", request => record.requests.push(request.url()));
    if (beforeLoad) await beforeLoad(page);
    await page.setViewport({ width: 640, height: 400 });
    await page.goto(site.url, { waitUntil: "load" });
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

// Announcements made so far: each is a paragraph added to the live region.
async function watchAnnouncements(page) {
    await page.evaluate(() => {
        window.announced = [];
        new MutationObserver(records => {
            for (const record of records)
                for (const node of record.addedNodes) window.announced.push(node.textContent);
        }).observe(document.getElementById("Announcement"), { childList: true, subtree: true });
    });
}

function format(r) {
    return `${r.left},${r.top} ${r.width.toFixed(2)}x${r.height.toFixed(2)}`;
}

async function testPage(browser) {
    const { page, record } = await openPage(browser);
    await waitForProgram(page);

    check("title is the caption", (await page.title()) === "Form1", await page.title());
    const client = await rectOf(page, "Form1");
    check("client area at the page's origin, of the client size",
        client.left === 0 && client.top === 0 && client.width === clientSize.width &&
        client.height === clientSize.height, format(client));
    const colours = await page.evaluate(() => {
        const probe = document.createElement("div");
        probe.style.backgroundColor = "ButtonFace";
        document.body.append(probe);
        const expected = getComputedStyle(probe).backgroundColor;
        probe.remove();
        return { expected, actual: getComputedStyle(document.getElementById("Form1")).backgroundColor };
    });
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
        role: e.getAttribute("role"), live: e.getAttribute("aria-live"), text: e.textContent }));
    check("a polite live region is there from the start, silent at load",
        region.role === "status" && region.live === "polite" && region.text === "", JSON.stringify(region));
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
            announced.length === press && announced[press - 1] === announcement, JSON.stringify(announced));
    }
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
    const files = new Set(["/", "/page.css", "/unit1.css", "/main.js", "/closest-points.js",
        "/closest-points.wasm", "/io.github.closestpoints.ClosestPoints.svg"]);
    const unexpected = site.requests.filter(path => !files.has(path));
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
    const state = await page.evaluate(() => {
        const line = document.getElementById("LoadFailure");
        const button = document.getElementById("Button1");
        return { line: line.textContent, lineShown: line.getClientRects().length > 0,
            buttonShown: button.getClientRects().length > 0 };
    });
    check("without WebAssembly one line says so and GO is gone",
        state.lineShown && !state.buttonShown &&
        state.line === "GO cannot work here: this browser could not start the program's WebAssembly.",
        JSON.stringify(state));
    await page.close();
}
