// Placement on Wayland, where a client can neither place its window nor know
// the frame's true size: the margins Qt reports for its own decorations
// include shadows and resize borders, and a compositor's frame is not
// reported at all. There the client area is the design's, whatever frame is
// drawn around it.

#include "WindowPlacers.h"

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QWidget>
#include <QWindow>

namespace {

// Gives the window the design's client size again when it is first exposed,
// where Qt took its decoration's margins out of that size: it does so when the
// compositor asks for client-side decoration only after the window was made
// (KWin without a decoration of its own).
class ClientSizeKeeper : public QObject {
public:
    ClientSizeKeeper(QWidget& window, const QSize& client)
        : QObject(window.windowHandle()), window_(window), client_(client)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (window_.size() != client_)
                window_.resize(client_);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    QSize client_;
};

} // namespace

void PlaceClientArea(QWidget& window, const QSize& client)
{
    window.resize(client);
    window.winId(); // the native window, whose exposure the keeper watches
    window.windowHandle()->installEventFilter(new ClientSizeKeeper(window, client));
}
