// Placement by outer bounds, where the client places its window itself. Under
// X11 the window manager frames the window at its own pace and publishes the
// frame's extents in the window's _NET_FRAME_EXTENTS property, at any time
// around the first exposure; Qt reads the frame's margins when asked
// (QWindow::frameMargins()) but sends no event when they change. Qt's
// platforms with no window system draw no frame.

#include "WindowPlacers.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QResizeEvent>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Keeps a window's frame plus client area at the outer bounds while the window
// manager frames it. The frame is known once the window is first exposed, or,
// under a window manager that frames a window only after exposing it (KWin),
// once it publishes the frame's extents; each time, the frame is placed and
// the client area sized to fit. The keeper's work is done once the window has
// its outer bounds in a frame whose extents the window manager has published,
// or once the user has resized it. Where no window manager publishes extents
// (none runs, or no X server) the first exposure is all there is.
class OuterBoundsKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    OuterBoundsKeeper(QWidget& window, const QRect& outer)
        : QObject(window.windowHandle()), window_(window), outer_(outer)
    {
        WatchFrameExtents();
    }

    ~OuterBoundsKeeper() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    OuterBoundsKeeper(const OuterBoundsKeeper&) = delete;
    OuterBoundsKeeper& operator=(const OuterBoundsKeeper&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        // Filters run before Qt handles the event, and Qt reads the new margins
        // only after it has: the call waits its turn in the event queue.
        if (property->window == client_ && property->atom == extents_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    published_ = true;
                    Fit();
                },
                Qt::QueuedConnection);
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Expose:
            if (!exposed_ && window_.windowHandle()->isExposed()) {
                exposed_ = true;
                Fit();
            }
            break;
        case QEvent::Resize:
            if (exposed_ && static_cast<QResizeEvent*>(event)->size() != requested_)
                Finish(); // resized by the user, or by the window manager for them
            else
                FinishIfPlaced();
            break;
        case QEvent::Move:
            FinishIfPlaced();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Listens for the window manager's new frame extents, on an X server only.
    void WatchFrameExtents()
    {
        // Qt's offscreen platform offers the X11 interface too, without a connection.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
        if (connection == nullptr)
            return; // not on an X server
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        if (!atom)
            return;
        client_ = static_cast<xcb_window_t>(window_.winId());
        extents_ = atom->atom;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    void Fit()
    {
        // The client area is placed and sized in one request: a window manager
        // that framed the window after mapping it may have kept the client
        // where it was and put the frame above it.
        const QRect client = outer_.marginsRemoved(window_.windowHandle()->frameMargins());
        requested_ = client.size();
        if (window_.geometry() != client)
            window_.setGeometry(client);
        FinishIfPlaced();
    }

    void FinishIfPlaced()
    {
        if (published_ && window_.windowHandle()->frameGeometry() == outer_)
            Finish();
    }

    void Finish()
    {
        done_ = true;
        deleteLater();
    }

    QWidget& window_;
    QRect outer_;
    xcb_window_t client_ = XCB_NONE;
    xcb_atom_t extents_ = XCB_NONE;
    bool exposed_ = false;
    bool published_ = false;
    bool done_ = false;
    QSize requested_;
};

} // namespace

void PlaceOuterBounds(QWidget& window, const QRect& outer)
{
    // Until the frame is known the client area takes the whole outer size, which
    // is also right where no window manager draws a frame.
    window.resize(outer.size());
    window.move(outer.topLeft());
    window.winId(); // the native window, whose exposure the keeper watches
    window.windowHandle()->installEventFilter(new OuterBoundsKeeper(window, outer));
}
