// The import of ../UserLocaleWeb.cpp, in emscripten's library form
// (../CMakeLists.txt): the page and the tests under node both run it.
mergeInto(LibraryManager.library, {
    // The decimal separator of the locale a BCP 47 tag names ("" names the
    // browser's own) as its one UTF-16 unit, or -1 when it is longer or the tag
    // is malformed.
    IntlDecimalSeparator: function (tag) {
        try {
            const parts = new Intl.NumberFormat(UTF8ToString(tag) || undefined).formatToParts(0.5);
            const decimal = parts.find(part => part.type === "decimal");
            return decimal && decimal.value.length === 1 ? decimal.value.charCodeAt(0) : -1;
        } catch (error) {
            return -1;
        }
    },
});
