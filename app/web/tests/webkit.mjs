// WebKitGTK's MiniBrowser driven over plain W3C WebDriver (HTTP) by Debian's
// WebKitWebDriver (webkit2gtk-driver), for the page test and the benchmark.
// WebKitWebDriver offers no BiDi, so nothing runs before a document's own
// scripts; it has no headless mode, so DISPLAY must name an X server.
import { spawn, execFile } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { createServer } from "node:net";

// MiniBrowser is in WebKitGTK's library folder, which is named after its API
// version: webkit2gtk-4.1 in Debian 12, webkitgtk-6.0 where the driver is
// that build's.
export const miniBrowser = readdirSync("/usr/lib").filter(name => name.endsWith("-linux-gnu"))
    .flatMap(triple => ["webkitgtk-6.0", "webkit2gtk-4.1"].map(api => `/usr/lib/${triple}/${api}/MiniBrowser`))
    .find(path => existsSync(path));

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Starts WebKitWebDriver and one session of MiniBrowser with the given
// arguments (--dark-mode for a dark scheme) and environment (LANG for its
// locale). Resolves with the session's commands and close().
export async function startWebKit({ args = [], env = {} } = {}) {
    if (!miniBrowser) throw new Error("no MiniBrowser in /usr/lib/*/webkitgtk-6.0 or webkit2gtk-4.1");
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
        env: { ...process.env, ...env }, stdio: ["ignore", "ignore", "pipe"] });
    let driverLog = "";
    driver.stderr.on("data", chunk => { driverLog += chunk; });
    const base = `http://127.0.0.1:${port}`;

    async function request(method, path, body) {
        const response = await fetch(base + path, {
            method, headers: { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok)
            throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error} ${answer.value?.message}`);
        return answer.value;
    }

    // The driver listens once it has started; until then a request is refused.
    let session;
    for (const started = Date.now(); ;) {
        try {
            session = await request("POST", "/session", { capabilities: { alwaysMatch: {
                "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation", ...args] },
            } } });
            break;
        } catch (error) {
            if (error.cause?.code !== "ECONNREFUSED" || Date.now() - started > 20000) {
                driver.kill();
                throw new Error(`${error.message}\n${driverLog}`);
            }
            await new Promise(resolve => setTimeout(resolve, 50));
        }
    }
    const id = session.sessionId;
    const command = (method, path, body) => request(method, `/session/${id}${path}`, body);
    const element = async selector => Object.values(await command("POST", "/element",
        { using: "css selector", value: selector }))[0];

    const webkit = {
        version: session.capabilities.browserVersion,
        goto: url => command("POST", "/url", { url }),
        reload: () => command("POST", "/refresh", {}),
        title: () => command("GET", "/title"),
        // A function's source and its arguments, run in the page; its result
        // (awaited when it is a promise) comes back as JSON.
        evaluate: (fn, ...argList) => command("POST", "/execute/async", {
            script: `const done = arguments[arguments.length - 1];
                Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))
                    .then(value => done({ value }), error => done({ error: String(error) }));`,
            args: argList,
        }).then(result => {
            if (result.error) throw new Error(result.error);
            return result.value;
        }),
        async waitFor(fn, timeout = 30000, ...argList) {
            for (const started = Date.now(); !(await webkit.evaluate(fn, ...argList));) {
                if (Date.now() - started > timeout) throw new Error(`waited ${timeout} ms for ${fn}`);
                await new Promise(resolve => setTimeout(resolve, 20));
            }
        },
        click: async selector => command("POST", `/element/${await element(selector)}/click`, {}),
        // One key pressed and released: a character, or a WebDriver key code
        // ("\uE004" Tab, "\uE007" Enter).
        press: key => command("POST", "/actions", { actions: [{ type: "key", id: "keyboard",
            actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }] }),
        // The viewport as a PNG. WebKit's element screenshots come back black,
        // and now and then a screenshot shows a frame from before the last
        // change to the page: two animation frames go by first.
        async screenshot() {
            await webkit.evaluate(() => new Promise(resolve =>
                requestAnimationFrame(() => requestAnimationFrame(resolve))));
            return Buffer.from(await command("GET", "/screenshot"), "base64");
        },
        async close() {
            await command("DELETE", "").catch(() => {});
            driver.kill();
            await new Promise(resolve => driver.exitCode !== null ? resolve() : driver.once("exit", resolve));
        },
    };
    return webkit;
}

// What MiniBrowser writes to its console while it loads `url`, outside
// automation: an automation session is private, and WebKit reports no console
// message of a private session. Resolves with the console's lines, which
// WebKit writes to standard error whatever the setting's name says.
export function consoleAtLoad(url, env = {}, args = []) {
    return new Promise((resolve, reject) => {
        execFile(miniBrowser, ["--enable-write-console-messages-to-stdout=true", "--exit-after-load",
            ...args, url], { timeout: 30000, env: { ...process.env, ...env } }, (error, stdout, stderr) => {
            if (error) reject(error);
            else resolve(`${stdout}\n${stderr}`.split("\n").filter(line => line.includes("CONSOLE ")));
        });
    });
}
