#include "FormBehaviour.h"
#include "FrameExtents.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QRect>
#include <QResizeEvent>
#include <QSize>
#include <QWidget>
#include <QWindow>

namespace {

// Keeps a window's frame plus client area at the outer bounds while the window
// manager frames it. The frame is known once the window is first exposed, or,
// under a window manager that frames a window only after exposing it (KWin),
// once it publishes the frame's extents; each time, the frame is placed and
// the client area sized to fit. The keeper's work is done once the window has
// its outer bounds in a frame whose extents the window manager has published,
// or once the user has resized it. Where no window manager publishes extents
// (none runs) the first exposure is all there is.
class OuterBoundsKeeper : public QObject {
public:
    OuterBoundsKeeper(QWidget& window, const QRect& outer)
        : QObject(window.windowHandle()), window_(window), outer_(outer)
    {
        WatchFrameExtents(*this, *window.windowHandle(), [this] {
            published_ = true;
            Fit();
        });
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
    bool exposed_ = false;
    bool published_ = false;
    bool done_ = false;
    QSize requested_;
};

// Gives a Wayland window the design's client size again when it is first
// exposed, where Qt took its decoration's margins out of that size: it does so
// when the compositor asks for client-side decoration only after the window
// was made (KWin without a decoration of its own).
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

void PlaceOuterBounds(QWidget& window, const QRect& outer, const QSize& client)
{
    // A Wayland client can neither place its window nor know the frame's true
    // size: the margins Qt reports for its own decorations include shadows and
    // resize borders, and a compositor's frame is not reported at all. There
    // the client area is the design's, whatever frame is drawn around it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        window.resize(client);
        window.winId();
        window.windowHandle()->installEventFilter(new ClientSizeKeeper(window, client));
        return;
    }
    // Until the frame is known the client area takes the whole outer size, which
    // is also right where no window manager draws a frame.
    window.resize(outer.size());
    window.move(outer.topLeft());
    window.winId(); // the native window, whose exposure the keeper watches
    window.windowHandle()->installEventFilter(new OuterBoundsKeeper(window, outer));
}

void FitWidthToText(QLabel& label)
{
    label.ensurePolished(); // the font comes from the style sheet
    label.resize(label.sizeHint().width(), label.height());
}

void SetCaption(QLabel& label, const std::string& text)
{
    label.setText(QString::fromStdString(text));
    FitWidthToText(label);
}

namespace {

QAccessibleInterface* FormAsFrame(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow())
        return nullptr;
    const QMetaObject* type = widget->metaObject();
    if (className != QLatin1String(type->className()) ||
        type->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void InitializeFormSupport()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QAccessible::installFactory(FormAsFrame);
}
