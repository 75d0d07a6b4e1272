#pragma once

// What the window library does for a form on a web page. The page, written at
// build time from the form, has an element for each control; these functions
// act on the element of a given id.

#include <string_view>

// Replaces a label's text. The page lays a label out at the width of its text
// from its left edge, so its width follows.
void SetCaption(const char* id, std::string_view text);

// Runs handler(context) on every click of the control, which for a button is
// also Enter and Space while it has the focus, and enables the control: the
// page holds it disabled until the program is there to handle its clicks.
void BindClick(const char* id, void (*handler)(void*), void* context);
