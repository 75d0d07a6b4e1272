// Serves a folder as a static site on 127.0.0.1 only, on a free port, the way
// any static web server would: GET and HEAD, the file types the site has.
//
//     node tools/testing/serve-web.mjs DIR     prints the address, serves until stopped
//
// The page test and the benchmark import serveFolder() and stop it themselves.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};

// Resolves with { url, requests, close() }; requests lists every path asked for.
export function serveFolder(folder) {
    const root = normalize(folder + sep);
    const requests = [];
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://host").pathname);
        requests.push(path);
        const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
        const type = types[extname(file)];
        if (!["GET", "HEAD"].includes(request.method) || !file.startsWith(root) || !type) {
            response.writeHead(404).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, { "Content-Type": type, "Content-Length": body.length });
            response.end(request.method === "HEAD" ? undefined : body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                requests,
                close: () => new Promise(done => server.close(done)),
            });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    if (process.argv.length !== 3) {
        console.error("usage: node tools/testing/serve-web.mjs DIR");
        process.exit(2);
    }
    const site = await serveFolder(process.argv[2]);
    console.log(`Serving ${process.argv[2]} at ${site.url} (Ctrl+C stops)`);
}
