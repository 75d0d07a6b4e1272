// Starts the program, whose form takes the page's controls and enables GO. The
// program is WebAssembly alone, carried in the page's script as programText;
// the functions it imports are its libraries' (runtime/web), as programLibrary
// returns them, given the two of emscripten's run-time functions they call.
// It runs from the page's head: the program compiles and its run time starts
// before the page is parsed, and the form starts as soon as the page is. If the
// WebAssembly cannot start, GO goes and one line says so; the reason, which is
// for developers, goes to the console.
function showLoadFailure(reason) {
    for (const button of document.querySelectorAll("main button"))
        button.hidden = true;
    const line = document.getElementById("LoadFailure");
    line.textContent = "GO cannot work here: this browser could not start the program's WebAssembly.";
    line.hidden = false;
    console.error("closest-points:", reason);
}

// The form starts once the parser has passed the page's last element, the
// load-failure line: Chromium gets there in the script's own task and ends the
// parse in a later one, 0.7 to 1.8 ms on, where DOMContentLoaded comes, which
// stays the fallback.
const parsed = new Promise(resolve => {
    if (document.readyState !== "loading")
        return resolve();
    const observer = new MutationObserver(() => {
        if (document.getElementById("LoadFailure"))
            start();
    });
    function start() {
        observer.disconnect();
        resolve();
    }
    observer.observe(document, { childList: true, subtree: true });
    document.addEventListener("DOMContentLoaded", start, { once: true });
});

// What the program imports; texts cross as UTF-8 bytes in its memory.
function programImports(program) {
    const decoder = new TextDecoder();
    // emscripten's: the text at an address, up to its NUL or the given length.
    function UTF8ToString(at, maxLength) {
        const buffer = program.exports.memory.buffer;
        const bytes = new Uint8Array(buffer, at, maxLength ?? buffer.byteLength - at);
        const end = bytes.indexOf(0);
        return decoder.decode(end < 0 ? bytes : bytes.subarray(0, end));
    }
    return {
        env: programLibrary(UTF8ToString, binding => program.exports.OnClick(binding)),
        // The C library's exit, which the program reaches only when it stops on an error.
        wasi_snapshot_preview1: {
            proc_exit(code) {
                throw new Error(`the program stopped with exit code ${code}`);
            },
        },
    };
}

// btoa reads each character as one byte, so base64 carries the program's bytes
// from the text to the array in the engine's own code: the loop below, which
// browsers without Uint8Array.fromBase64 run, took 1.5 ms in Chromium and
// 3 ms in WebKit, in their interpreters.
function programBytes() {
    if (Uint8Array.fromBase64)
        return Uint8Array.fromBase64(btoa(programText));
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
