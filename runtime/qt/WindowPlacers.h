#pragma once

// One placer for each way a window system lets a client place its window,
// each in a file of its own; PlaceWindow (FormBehaviour.h) calls the one for
// the platform Qt runs on.

class QRect;
class QSize;
class QWidget;

// Where the client places its window itself (X11, and Qt's platforms with no
// window system, such as offscreen): the window's outer bounds, frame and
// title bar included, become `outer`. The frame is known only once the window
// manager has framed the window, so the client size is corrected when it is
// first exposed and whenever the window manager publishes new frame extents,
// until the user resizes the window. WindowPlacerX11.cpp.
void PlaceOuterBounds(QWidget& window, const QRect& outer);

// On Wayland, where a client neither places its window nor knows its frame:
// the client area becomes `client`, whatever frame is drawn around it, and the
// compositor chooses the position. WindowPlacerWayland.cpp.
void PlaceClientArea(QWidget& window, const QSize& client);
