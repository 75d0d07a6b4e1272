#pragma once

// The main window. Its layout (geometry, texts, fonts and the binding of the
// GO button to Button1Click) is the form Unit1.ui, which the constructor sets
// up; the controls are this class's fields in the form's order, and the window
// owns them. Button1Click runs the search and shows its result in three of the
// labels.

#include <QWidget>

class QLabel;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Acoords = nullptr;
    QLabel* Bcoords = nullptr;
    QLabel* ABlabel = nullptr;
    QPushButton* Button1 = nullptr;

public slots:
    void Button1Click();
};
