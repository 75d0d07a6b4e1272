// The window in the desktop's colours. Whatever palette the platform gives the
// program (Qt's own light one, or a dark one from the desktop's theme), the
// client area is drawn in it, and every label and GO's text stand out from what
// is behind them by at least 4.5:1, measured on the pixels drawn.
//
// EXPECT_SCHEME=light|dark says which palette the run's desktop gives.

#include "ContrastRatio.h"
#include "FormBehaviour.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SrgbColour Srgb(QRgb colour)
{
    return {qRed(colour), qGreen(colour), qBlue(colour)};
}

double Contrast(QRgb a, QRgb b)
{
    return ContrastRatio(Srgb(a), Srgb(b));
}

// The contrast of the pixel in `area` that stands out most from `background`:
// the core of a glyph, where antialiasing has not blended it with what is behind.
double TextContrast(const QImage& image, const QRect& area, QRgb background)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, Contrast(image.pixel(x, y), background));
    return most;
}

QString Ratio(double ratio)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", ratio);
    return QString::fromLatin1(text);
}

} // namespace

class ColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitializeFormSupport(); }

    void followsThePlatformPalette()
    {
        const bool dark = qgetenv("EXPECT_SCHEME") == "dark";
        const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
        const double faceLuminance = RelativeLuminance(Srgb(face));
        qInfo("platform theme \"%s\", button face %s, luminance %.3f",
              qgetenv("QT_QPA_PLATFORMTHEME").constData(), qPrintable(QColor(face).name()),
              faceLuminance);
        // A desktop whose theme did not reach the program fails here, not later.
        QVERIFY2(dark ? faceLuminance < 0.2 : faceLuminance > 0.5,
                 dark ? "the platform's palette is not dark"
                      : "the platform's palette is not light");

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.ABlabel->text(), QStringLiteral("1.076"));
        const QImage image = form.grab().toImage();

        QCOMPARE(QColor(image.pixel(4, 4)).name(), QColor(face).name());
        for (const QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5,
                                    form.Acoords, form.Bcoords, form.ABlabel}) {
            const double ratio = TextContrast(image, label->geometry(), face);
            qInfo("\"%s\": contrast %s:1", qPrintable(label->text()), qPrintable(Ratio(ratio)));
            QVERIFY2(ratio >= 4.5, qPrintable(label->text() + " at " + Ratio(ratio) + ":1"));
        }
        // GO's text against the button's own face, taken beside the text,
        // inside the button's edges.
        const QRect go = form.Button1->geometry();
        const QRgb goFace = image.pixel(go.left() + 6, go.center().y());
        const double ratio = TextContrast(image, go.adjusted(6, 4, -6, -4), goFace);
        qInfo("GO on %s: contrast %s:1", qPrintable(QColor(goFace).name()),
              qPrintable(Ratio(ratio)));
        QVERIFY2(ratio >= 4.5, qPrintable("GO at " + Ratio(ratio) + ":1"));
    }
};

QTEST_MAIN(ColoursTest)
#include "ColoursTest.moc"
