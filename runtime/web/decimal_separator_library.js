// IntlDecimalSeparator for programs that run on emscripten's JavaScript (the
// tests under node); decimalSeparatorUnit comes with --pre-js. The page's
// loader gives the page's program the same function.
mergeInto(LibraryManager.library, {
    IntlDecimalSeparator: function (tag) {
        let text = "";
        for (let at = tag; HEAPU8[at] !== 0; ++at)
            text += String.fromCharCode(HEAPU8[at]);
        return decimalSeparatorUnit(text);
    },
});
