/*
 * Sets up font substitution and accessibility for the process, then places windows through the
 * placer for the running platform and keeps label widths matched to their text.
 */
#include "FormBehaviour.h"
#include "Accessibility.h"
#include "WindowPlacers.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QString>

void PlaceWindow(QWidget& window, const QRect& outer, const QSize& client)
{
    // Evaluated on the first call and kept for the process.
    static const bool onWayland =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (onWayland)
        PlaceClientArea(window, client);
    else
        PlaceOuterBounds(window, outer);
}

void FitWidthToText(QLabel& label)
{
    label.ensurePolished(); // the font comes from the style sheet
    label.resize(label.sizeHint().width(), label.height());
}

void SetCaption(QLabel& label, std::string_view text)
{
    // The view need not end in a null, so its length goes along.
    label.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    FitWidthToText(label);
}

void InitializeFormSupport()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    PresentFormsAsFrames();
}
