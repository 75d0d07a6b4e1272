#include "FormBehaviour.h"

#include <emscripten.h>

#include <forward_list>
#include <string_view>

// FormBehaviour.js, which the page's loader gives the program: the program is
// WebAssembly alone, without emscripten's JavaScript. Texts cross as UTF-8
// bytes and a length.
extern "C" {
void SetElementText(const char* id, int idLength, const char* text, int textLength);
void EnableElement(const char* id, int idLength);
// Calls OnClick(binding) on each click of the element.
void ListenForClicks(const char* id, int idLength, const void* binding);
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

// The page's click listener; the browser's own handling of the click goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void OnClick(const void* binding)
{
    const auto& bound = *static_cast<const Binding*>(binding);
    bound.handler(bound.context);
}

void SetCaption(const char* id, std::string_view text)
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
