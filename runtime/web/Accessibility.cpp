#include "Accessibility.h"

// Accessibility.js; the text crosses as UTF-8 bytes and a length.
extern "C" void AnnounceText(const char* text, int textLength);

void Announce(std::string_view message)
{
    AnnounceText(message.data(), static_cast<int>(message.size()));
}
