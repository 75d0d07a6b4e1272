#pragma once

// What the window library does for a form on a web page. The page, written at
// build time from the form, has an element for each control whose id is the
// control's name; these functions act on those elements.

#include "FormLayout.h"

#include <initializer_list>
#include <span>
#include <string>

// Replaces a label's text. The page lays a label out at the width of its text
// from its left edge, so its width follows.
void SetCaption(const TControlLayout& label, const std::string& text);

// Runs handler(context) on every click of the control, which for a button is
// also Enter and Space while it has the focus, and enables the control: the
// page holds it disabled until the program is there to handle its clicks.
void BindClick(const TControlLayout& control, void (*handler)(void*), void* context);

// A label and the text it now shows.
struct TShownText {
    const TControlLayout& Label;
    const std::string& Text;
};

// Has a screen reader say the labels' texts once, as one polite message, each
// after the caption of the label whose buddy it is among `form`'s controls:
// "A (0.59 , 0.348), ...". The page's live region carries it; nothing visible
// changes and the focus stays where it is.
void AnnounceLabels(std::span<const TControlLayout> form, std::initializer_list<TShownText> shown);
