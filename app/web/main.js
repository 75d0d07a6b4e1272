"use strict";

// Starts the program, whose form takes the page's controls and enables GO. The
// program is WebAssembly alone, carried in this script as programText; this
// loader gives it the functions it calls (decimalSeparatorUnit comes before
// this file in the site's main.js). It runs from the page's head: the program
// compiles and its run time starts before the page is parsed, and the form
// starts as soon as the page is. If the WebAssembly cannot start, GO goes and
// one line says so; the reason, which is for developers, goes to the console.
function showLoadFailure(reason) {
    for (const button of document.querySelectorAll("main button"))
        button.hidden = true;
    const line = document.getElementById("LoadFailure");
    line.textContent = "GO cannot work here: this browser could not start the program's WebAssembly.";
    line.hidden = false;
    console.error("closest-points:", reason);
}

const parsed = new Promise(resolve => {
    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", resolve, { once: true });
    else
        resolve();
});

// What the program imports; texts cross as UTF-8 bytes in its memory.
function programImports(program) {
    const decoder = new TextDecoder();
    const bytes = (at, length) => new Uint8Array(program.exports.memory.buffer, at, length);
    const text = (at, length) => decoder.decode(bytes(at, length));
    const cString = at => text(at, bytes(at).indexOf(0));
    const element = (id, length) => document.getElementById(text(id, length));
    let endsInSpace = false;
    return {
        page: {
            SetElementText(id, idLength, at, length) {
                element(id, idLength).textContent = text(at, length);
            },
            EnableElement(id, idLength) {
                element(id, idLength).disabled = false;
            },
            ListenForClicks(id, idLength, binding) {
                element(id, idLength).addEventListener("click", () => program.exports.OnClick(binding));
            },
            // The live region speaks each new text. Orca 48 lets through a burst
            // of text insertions (the labels' new texts) only the first, but for
            // one into a live region's own section, so the text goes into the
            // region itself rather than a child of a role. Orca 43 drops a text
            // that is the same as the last one inserted into a live region, so
            // every other text ends in a no-break space, which Orca trims before
            // it speaks.
            AnnounceText(at, length) {
                endsInSpace = !endsInSpace;
                document.getElementById("Announcement").textContent =
                    text(at, length) + (endsInSpace ? "\u00a0" : "");
            },
        },
        env: {
            IntlDecimalSeparator: tag => decimalSeparatorUnit(cString(tag)),
        },
        // The C library's exit, which the program reaches only when it stops on an error.
        wasi_snapshot_preview1: {
            proc_exit(code) {
                throw new Error(`the program stopped with exit code ${code}`);
            },
        },
    };
}

function programBytes() {
    const bytes = new Uint8Array(programText.length);
    for (let at = 0; at < bytes.length; ++at)
        bytes[at] = programText.charCodeAt(at);
    return bytes;
}

let startForm;
try {
    const program = {};
    const module = new WebAssembly.Module(programBytes());
    program.exports = new WebAssembly.Instance(module, programImports(program)).exports;
    program.exports._initialize(); // the C++ run time and the program's statics
    startForm = () => program.exports.main();
} catch (error) {
    startForm = () => { throw error; };
}
parsed.then(startForm).catch(showLoadFailure);

// Once the site's files are kept, the page opens and works offline. Browsers
// offer service workers to secure origins only (https, localhost); elsewhere
// the page works as it does without one. The worker fetches every file, so it
// starts once the page has loaded rather than beside its loading.
if ("serviceWorker" in navigator) {
    addEventListener("load", () => navigator.serviceWorker.register("service-worker.js")
        .catch(error => console.warn("closest-points: works online only:", error)));
}
