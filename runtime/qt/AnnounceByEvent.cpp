// Announcements from Qt 6.8 on: the toolkit's announcement event, which reaches
// AT-SPI as object:announcement from the window.

#include "Accessibility.h"

#include <QAccessibleAnnouncementEvent>
#include <QWidget>

void Announce(QWidget& window, const QString& message)
{
    QAccessibleAnnouncementEvent announcement(&window, message);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
}

QString AnnouncedMessage(QAccessibleEvent& event)
{
    if (event.type() != QAccessible::Announcement)
        return {};
    return static_cast<QAccessibleAnnouncementEvent&>(event).message();
}
