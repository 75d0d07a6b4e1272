// Announcements before Qt 6.8, which has no announcement event. Screen readers
// do speak a notification when it appears, so the message becomes the name of
// an accessible notification that belongs to the window, takes no room on it
// and is no widget: it is hidden, given the message and shown again each time.

#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

class Notification : public QAccessibleObject {
public:
    using QAccessibleObject::QAccessibleObject;

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? message_ : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !shown_;
        return state;
    }

    void Show(const QString& message)
    {
        if (shown_) {
            shown_ = false;
            QAccessibleEvent hide(this, QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&hide);
        }
        message_ = message;
        shown_ = true;
        QAccessibleEvent show(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&show);
    }

private:
    QString message_;
    bool shown_ = false;
};

} // namespace

void Announce(QWidget& window, const QString& message)
{
    if (!QAccessible::isActive()) // no assistive technology is listening
        return;
    // The notification hangs on a plain object that the window owns, so it goes
    // when the window goes, and Qt's accessibility cache deletes it then.
    const QString name = QStringLiteral("notification");
    QObject* anchor = window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (anchor == nullptr) {
        anchor = new QObject(&window);
        anchor->setObjectName(name);
        QAccessible::registerAccessibleInterface(new Notification(anchor));
    }
    static_cast<Notification*>(QAccessible::queryAccessibleInterface(anchor))->Show(message);
}

QString AnnouncedMessage(QAccessibleEvent& event)
{
    QAccessibleInterface* source = event.accessibleInterface();
    if (event.type() != QAccessible::ObjectShow || source == nullptr ||
        source->role() != QAccessible::Notification)
        return {};
    return source->text(QAccessible::Name);
}
