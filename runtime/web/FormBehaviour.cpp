#include "FormBehaviour.h"

#include <emscripten.h>

#include <forward_list>
#include <string_view>

// The page's loader (main.js) gives the program these functions: the program is
// WebAssembly alone, without emscripten's JavaScript. Texts cross as UTF-8 bytes
// and a length.
extern "C" {
__attribute__((import_module("page"), import_name("SetElementText"))) void
SetElementText(const char* id, int idLength, const char* text, int textLength);

__attribute__((import_module("page"), import_name("EnableElement"))) void
EnableElement(const char* id, int idLength);

// Calls OnClick(binding) on each click of the element.
__attribute__((import_module("page"), import_name("ListenForClicks"))) void
ListenForClicks(const char* id, int idLength, const void* binding);

// Has the page's live region announce the text, also when it is the same as
// the last (the loader makes two such texts differ to a screen reader).
__attribute__((import_module("page"), import_name("AnnounceText"))) void
AnnounceText(const char* text, int textLength);
}

namespace {

int Length(std::string_view text)
{
    return static_cast<int>(text.size());
}

struct Binding {
    void (*handler)(void*);
    void* context;
};

} // namespace

// The loader's click listener; the browser's own handling of the click goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void OnClick(const void* binding)
{
    const auto& bound = *static_cast<const Binding*>(binding);
    bound.handler(bound.context);
}

void SetCaption(const char* id, const std::string& text)
{
    SetElementText(id, Length(id), text.data(), Length(text));
}

void BindClick(const char* id, void (*handler)(void*), void* context)
{
    // Bindings last as long as the page.
    static std::forward_list<Binding> bindings;
    bindings.push_front({handler, context});
    ListenForClicks(id, Length(id), &bindings.front());
    EnableElement(id, Length(id));
}

void Announce(const std::string& message)
{
    AnnounceText(message.data(), Length(message));
}
