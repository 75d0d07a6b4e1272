#pragma once

// What screen readers get from a form: the form presented as a frame, and the
// texts it asks them to say.

class QAccessibleEvent;
class QString;
class QWidget;

// Presents each form (a top-level window class derived straight from QWidget)
// to assistive technology as a frame, where Qt would present a plain QWidget
// as a filler. Call once, after the QApplication and before any window.
void PresentFormsAsFrames();

// Has a running screen reader say `message` once, politely. Qt 6.8 brought an
// announcement event for this; older Qt needs a stand-in, so each way has its
// own file (AnnounceByEvent.cpp, AnnounceByNotification.cpp) and the build
// picks one.
void Announce(QWidget& window, const QString& message);

// The message that `event` asks a screen reader to say, if Announce() sent it;
// empty for any other event.
QString AnnouncedMessage(QAccessibleEvent& event);
