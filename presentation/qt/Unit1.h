#pragma once

// The main window. Its layout (geometry, texts, fonts and the binding of the
// GO button to Button1Click) is the form Unit1.ui; setupUi builds it, and the
// controls are this class's fields in the form's order. The window owns them.
// Button1Click runs the search and shows its result in three of the labels.

// moc needs nothing from the form's header, which AUTOUIC writes in the same
// step as moc reads this one: hidden from moc, its output no longer depends on
// which of the two came first, and the same sources build the same program.
#ifndef Q_MOC_RUN
#include "ui_Unit1.h"
#endif

#include <QWidget>

class TForm1 : public QWidget, public Ui::Form1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

public slots:
    void Button1Click();
};
