#include "Unit1.h"
#include "ui_Unit1.h"

#include "Accessibility.h"
#include "DecimalSeparator.h"
#include "FormBehaviour.h"
#include "ResultText.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    Ui::Form1 form;
    form.setupUi(this);
    Label1 = form.Label1;
    Label2 = form.Label2;
    Label3 = form.Label3;
    Label4 = form.Label4;
    Label5 = form.Label5;
    Acoords = form.Acoords;
    Bcoords = form.Bcoords;
    ABlabel = form.ABlabel;
    Button1 = form.Button1;
    PlaceWindow(*this, property("outerBounds").toRect(), property("clientSize").toSize());
    // The labels fit their initial texts once the event loop runs: measuring text
    // loads the fonts, and that work need not hold back the window's appearance.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QLabel* label :
                 {Label1, Label2, Label3, Label4, Label5, Acoords, Bcoords, ABlabel})
                FitWidthToText(*label);
        },
        Qt::QueuedConnection);
}

void TForm1::Button1Click()
{
    // The separator starts as the user's locale has it; the results always show '.'.
    SetDecimalSeparator('.');
    const TPointPair closest = FindClosestPair();
    const std::string aText = CoordText(closest.Ax, closest.Ay);
    SetCaption(*Acoords, aText);
    const std::string bText = CoordText(closest.Bx, closest.By);
    SetCaption(*Bcoords, bText);
    const std::string abText = FormatResult(Distance(closest));
    SetCaption(*ABlabel, abText);
    // A screen reader gets no word of the new texts otherwise: it ignores
    // changes to labels that do not have the focus.
    Announce(*this, QString::fromStdString(SpokenResults(aText, bText, abText)));
}
