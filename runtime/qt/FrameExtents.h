#pragma once

// How a form learns that the window manager has framed its window anew. Qt
// reads the frame's margins when asked (QWindow::frameMargins()) but sends no
// event when they change; under X11 the window manager publishes them in the
// window's _NET_FRAME_EXTENTS property, at any time around the first exposure.

#include <functional>

class QObject;
class QWindow;

// Calls `changed` each time the window manager has published new frame extents
// for `window`, once Qt has taken them in, while `owner` lives. Elsewhere than
// on X11 it never calls: there the frame is known when the window is exposed.
void WatchFrameExtents(QObject& owner, QWindow& window, std::function<void()> changed);
