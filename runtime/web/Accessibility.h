#pragma once

// What screen readers get from a web page beyond its elements' own roles and
// texts.

#include <string_view>

// Has a screen reader say the message once, politely. The page's live region
// carries it; nothing visible changes and the focus stays where it is.
void Announce(std::string_view message);
