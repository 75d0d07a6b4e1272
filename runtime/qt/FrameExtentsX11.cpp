/*
 * Listens to the X11 events that reach the Qt application and reports when one window's
 * _NET_FRAME_EXTENTS property changes. WatchFrameExtents looks up the property's atom and creates
 * a watcher, which filters native events until its owner is destroyed. Without an X connection or
 * an atom no watcher is made and the callback never runs.
 */
#include "FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

class FrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatcher(QObject& owner, xcb_window_t window, xcb_atom_t extents,
                        std::function<void()> changed)
        : QObject(&owner), window_(window), extents_(extents), changed_(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // Qt keeps a bare pointer to the filter, so it must be withdrawn before the object goes.
    ~FrameExtentsWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    FrameExtentsWatcher(const FrameExtentsWatcher&) = delete;
    FrameExtentsWatcher& operator=(const FrameExtentsWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client; masking it off lets both kinds
        // match.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        // Filters run before Qt handles the event, and Qt reads the new margins
        // only after it has: the call waits its turn in the event queue.
        if (property->window == window_ && property->atom == extents_)
            QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
        // False leaves the event to Qt, which still has to process it to learn the new margins.
        return false;
    }

private:
    xcb_window_t window_;
    xcb_atom_t extents_;
    std::function<void()> changed_;
};

} // namespace

void WatchFrameExtents(QObject& owner, QWindow& window, std::function<void()> changed)
{
    // Qt's offscreen platform offers the X11 interface too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return; // not on an X server
    // The array's size counts the terminating null, which the X request must not include. The 0
    // asks for the atom to be created if absent, so a window manager that starts later uses the
    // same one.
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!atom)
        return;
    // The owner deletes the watcher as its child, which also drops calls still queued.
    new FrameExtentsWatcher(owner, static_cast<xcb_window_t>(window.winId()), atom->atom,
                            std::move(changed));
}
