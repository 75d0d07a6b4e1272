#pragma once

// What the original window library did for a form that Qt leaves to the
// program: placing a window by its outer bounds, labels that size themselves to
// their text, substitutes for the fonts the design names, and forms that
// assistive technology sees as windows and that a screen reader reads out.

#include <string>

class QAccessibleEvent;
class QLabel;
class QRect;
class QSize;
class QString;
class QWidget;

// Places a top-level window so that its outer bounds, frame and title bar
// included, are `outer`. The frame is known only once the window system has
// framed the window, so the client size is corrected when it is first exposed
// and whenever the window manager publishes new frame extents, until the user
// resizes the window. On Wayland, where a client neither places its window nor
// knows its frame, the client area is `client`, the design's, instead.
void PlaceOuterBounds(QWidget& window, const QRect& outer, const QSize& client);

// Fits a label's width to its text; the left edge and the height stay.
void FitWidthToText(QLabel& label);

// Replaces a label's text and fits its width to it.
void SetCaption(QLabel& label, const std::string& text);

// Call once, after the QApplication and before any window. Maps the design's
// "MS Sans Serif" to Liberation Sans, metric-compatible with Arial, instead of
// whatever fontconfig would pick, and presents each form (a top-level window
// class derived straight from QWidget) to assistive technology as a frame,
// where Qt would present a plain QWidget as a filler.
void InitializeFormSupport();

// Has a running screen reader say `message` once, politely. Qt 6.8 brought an
// announcement event for this; older Qt needs a stand-in, so each way has its
// own file and the build picks one.
void Announce(QWidget& window, const QString& message);

// The message that `event` asks a screen reader to say, if Announce() sent it;
// empty for any other event.
QString AnnouncedMessage(QAccessibleEvent& event);
