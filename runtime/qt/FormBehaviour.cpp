#include "FormBehaviour.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace {

// Watches a window until its first exposure, when the window manager has framed
// it, then makes the frame plus the client area fill the outer bounds.
class OuterBoundsKeeper : public QObject {
public:
    OuterBoundsKeeper(QWidget& window, const QRect& outer)
        : QObject(window.windowHandle()), window_(window), outer_(outer)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            const QSize client = outer_.size().shrunkBy(window_.windowHandle()->frameMargins());
            if (window_.size() != client)
                window_.resize(client);
            // move() places the frame's top-left corner.
            if (window_.pos() != outer_.topLeft())
                window_.move(outer_.topLeft());
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    QRect outer_;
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

void AnnounceLabels(QWidget& window, std::initializer_list<const QLabel*> labels)
{
    if (!QAccessible::isActive()) // no assistive technology is listening
        return;
    // The labels that name the values are their buddies in the form, which is
    // also how assistive technology relates them.
    const QList<QLabel*> names = window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    QStringList parts;
    for (const QLabel* label : labels) {
        QString part = label->text();
        for (const QLabel* name : names)
            if (name->buddy() == label)
                part.prepend(name->text() + u' ');
        parts << part;
    }
    Announce(window, parts.join(QStringLiteral(", ")));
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
