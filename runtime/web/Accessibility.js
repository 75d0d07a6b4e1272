// The import of Accessibility.cpp, in emscripten's library form
// (../CMakeLists.txt).
mergeInto(LibraryManager.library, {
    // The live region speaks each new text. Orca 48 lets through a burst of
    // text insertions (the labels' new texts) only the first, but for one into
    // a live region's own section, so the text goes into the region itself
    // rather than a child of a role. Orca 43 drops a text that is the same as
    // the last one inserted into a live region, so a text ends in a no-break
    // space, which Orca trims before it speaks, when the region's last did not.
    AnnounceText: function (text, textLength) {
        const region = document.getElementById("Announcement");
        const lastEndedInSpace = region.textContent.endsWith("\u00a0");
        region.textContent = UTF8ToString(text, textLength) + (lastEndedInSpace ? "" : "\u00a0");
    },
});
