// The start-up floor: the least a Qt program needs to show this window. The
// same nine controls with the same texts, geometry and fonts, built in code,
// with no form, style sheet, computation library or behaviour behind them.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(224, 111, 328, 208);

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(13);
    const struct {
        const char* text;
        int left, top, width;
    } labels[] = {
        {"y=x^2", 16, 16, 34},    {"y=-(x-2)^2", 16, 48, 57}, {"shortest distance", 16, 80, 100},
        {"A", 16, 112, 9},        {"B", 16, 144, 9},          {"Acoords", 40, 112, 48},
        {"Bcoords", 40, 144, 48}, {"ABlabel", 144, 80, 45},
    };
    for (const auto& design : labels) {
        auto* label = new QLabel(QString::fromLatin1(design.text), &window);
        label->setFont(labelFont);
        label->setGeometry(design.left, design.top, design.width, 16);
    }
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPixelSize(11);
    auto* button = new QPushButton(QStringLiteral("GO"), &window);
    button->setFont(buttonFont);
    button->setGeometry(232, 16, 75, 25);

    window.show();
    return QApplication::exec();
}
