/*
 * Installs a factory that gives matching windows an accessible interface with the Window role and
 * returns null for other objects.
 */
#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace {

QAccessibleInterface* FormAsFrame(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow())
        return nullptr;
    const QMetaObject* type = widget->metaObject();
    // Qt also tries base class names, so the name must be the object's own.
    if (className != QLatin1String(type->className()) ||
        type->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void PresentFormsAsFrames()
{
    QAccessible::installFactory(FormAsFrame);
}
