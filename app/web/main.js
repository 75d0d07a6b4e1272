"use strict";

// Starts the program, whose form takes the page's controls and enables GO. If
// the WebAssembly cannot start, GO goes and one line says so; the reason, which
// is for developers, goes to the console.
function showLoadFailure(reason) {
    for (const button of document.querySelectorAll("main button"))
        button.hidden = true;
    const line = document.getElementById("LoadFailure");
    line.textContent = "GO cannot work here: this browser could not start the program's WebAssembly.";
    line.hidden = false;
    console.error("closest-points:", reason);
}

if (typeof createClosestPoints !== "function") {
    showLoadFailure("closest-points.js did not load");
} else {
    try {
        createClosestPoints().catch(showLoadFailure);
    } catch (error) {
        showLoadFailure(error);
    }
}

// Once the site's files are kept, the page opens and works offline. Browsers
// offer service workers to secure origins only (https, localhost); elsewhere
// the page works as it does without one.
if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("service-worker.js")
        .catch(error => console.warn("closest-points: works online only:", error));
}
