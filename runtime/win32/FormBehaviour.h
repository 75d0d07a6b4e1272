#pragma once

// What the window library does for a form on Win32 that the system leaves to
// the program. Every length a form gives is in pixels at 96 dpi, its design
// resolution; ScaleToDpi is the one place that turns it into the pixels of the
// window's actual resolution.

#include "FormLayout.h"

#include <windows.h>

#include <string>
#include <string_view>

inline constexpr UINT DesignDpi = 96;

// A design length at `dpi`, rounded to the nearest pixel as Windows scales.
int ScaleToDpi(int designLength, UINT dpi);

// The UTF-8 texts of a form as the system's UTF-16.
std::wstring Widen(std::string_view utf8);

// A regular font of `face` whose characters are `characterHeight` design
// pixels high, internal leading excluded. The caller owns it (DeleteObject).
HFONT CreateFormFont(std::string_view face, int characterHeight, UINT dpi);

// Puts a window at a design rectangle scaled to `dpi`: a control in its
// parent's client area, or a top-level window by its outer bounds, frame and
// title bar included, which is how Windows places one.
void SetBounds(HWND window, const TLayoutRect& bounds, UINT dpi);

// The width of `text` drawn in the control's font.
int TextWidth(HWND control, std::wstring_view text);

// Puts a label at a design rectangle scaled to `dpi`, its width fitted to its
// text in its font: one move, where placing it and then fitting it were two.
void FitWidthToText(HWND label, const TLayoutRect& bounds, UINT dpi);

// Replaces a label's text and fits its width to it.
void SetCaption(HWND label, std::string_view text);
