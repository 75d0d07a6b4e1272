#include "FormBehaviour.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <forward_list>
#include <string_view>

namespace {

// The bodies are JavaScript, which clang-format would mangle. Texts cross to
// JavaScript as UTF-8 bytes and a length.
// clang-format off
EM_JS(void, SetElementText, (const char* id, int idLength, const char* text, int textLength), {
    const decode = (at, length) => new TextDecoder().decode(HEAPU8.subarray(at, at + length));
    document.getElementById(decode(id, idLength)).textContent = decode(text, textLength);
});

EM_JS(void, EnableElement, (const char* id, int idLength), {
    const name = new TextDecoder().decode(HEAPU8.subarray(id, id + idLength));
    document.getElementById(name).disabled = false;
});

// A live region announces what is added to it, so each message is a new
// paragraph in place of the last: the same text twice is still said twice.
EM_JS(void, AnnounceText, (const char* text, int textLength), {
    const message = document.createElement("p");
    message.textContent = new TextDecoder().decode(HEAPU8.subarray(text, text + textLength));
    document.getElementById("Announcement").replaceChildren(message);
});
// clang-format on

int Length(std::string_view text)
{
    return static_cast<int>(text.size());
}

struct Binding {
    void (*handler)(void*);
    void* context;
};

EM_BOOL OnClick(int /*eventType*/, const EmscriptenMouseEvent* /*event*/, void* binding)
{
    const auto& bound = *static_cast<const Binding*>(binding);
    bound.handler(bound.context);
    return EM_FALSE; // the browser's own handling of the click goes on
}

} // namespace

void SetCaption(const char* id, const std::string& text)
{
    SetElementText(id, Length(id), text.data(), Length(text));
}

void BindClick(const char* id, void (*handler)(void*), void* context)
{
    // Bindings last as long as the page.
    static std::forward_list<Binding> bindings;
    bindings.push_front({handler, context});
    const std::string selector = std::string("#") + id;
    emscripten_set_click_callback(selector.c_str(), &bindings.front(), EM_FALSE, OnClick);
    EnableElement(id, Length(id));
}

void Announce(const std::string& message)
{
    AnnounceText(message.data(), Length(message));
}
