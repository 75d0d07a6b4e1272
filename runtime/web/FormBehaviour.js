// The imports of FormBehaviour.cpp, in emscripten's library form
// (../CMakeLists.txt). Texts cross as UTF-8 bytes and a length.
mergeInto(LibraryManager.library, {
    SetElementText: function (id, idLength, text, textLength) {
        document.getElementById(UTF8ToString(id, idLength)).textContent = UTF8ToString(text, textLength);
    },
    EnableElement: function (id, idLength) {
        document.getElementById(UTF8ToString(id, idLength)).disabled = false;
    },
    ListenForClicks: function (id, idLength, binding) {
        document.getElementById(UTF8ToString(id, idLength))
            .addEventListener("click", () => _OnClick(binding));
    },
});
