#pragma once

// What the original window library did for a form that Qt leaves to the
// program: placing its window by the design's bounds, labels that size
// themselves to their text, and substitutes for the fonts the design names.

#include <string_view>

class QLabel;
class QRect;
class QSize;
class QWidget;

// Places a top-level window as its window system allows: where a client
// places its own window (X11), so that its outer bounds, frame and title bar
// included, are `outer`; on Wayland, where the compositor places it and no
// client knows its frame, so that its client area is `client`. The placer is
// chosen once, from the platform Qt runs on (WindowPlacers.h).
void PlaceWindow(QWidget& window, const QRect& outer, const QSize& client);

// Fits a label's width to its text; the left edge and the height stay.
void FitWidthToText(QLabel& label);

// Replaces a label's text and fits its width to it.
void SetCaption(QLabel& label, std::string_view text);

// Call once, after the QApplication and before any window. Maps the design's
// "MS Sans Serif" to Liberation Sans, metric-compatible with Arial, instead of
// whatever fontconfig would pick, and presents forms to assistive technology
// as frames (Accessibility.h).
void InitializeFormSupport();
