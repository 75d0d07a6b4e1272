#include "Unit1.h"

#include "Accessibility.h"
#include "DecimalSeparator.h"
#include "FormBehaviour.h"
#include "ResultText.h"
#include "Unit1Layout.h"

namespace {

constexpr TFormTables Tables{Unit1Layout::Form1, Unit1Layout::Controls, Unit1Layout::ReadingOrder};

constexpr TFieldBinding<TForm1> Fields[] = {
    {"Label1", &TForm1::Label1},   {"Label2", &TForm1::Label2},   {"Label3", &TForm1::Label3},
    {"Label4", &TForm1::Label4},   {"Label5", &TForm1::Label5},   {"Acoords", &TForm1::Acoords},
    {"Bcoords", &TForm1::Bcoords}, {"ABlabel", &TForm1::ABlabel}, {"Button1", &TForm1::Button1},
};
constexpr THandlerBinding<TForm1> Handlers[] = {{"Button1Click", &TForm1::Button1Click}};
static_assert(FitsTables(Tables, Fields, Handlers),
              "TForm1 lacks a field or handler of the form, or its reading order a control");

} // namespace

// GO writes the three results; a screen reader speaks them when GO says they changed.
TForm1::TForm1() : TForm(*this, Tables, Fields, Handlers, {&Acoords, &Bcoords, &ABlabel}) {}

void TForm1::Button1Click()
{
    // The separator starts as the user's locale has it; the results always show '.'.
    SetDecimalSeparator('.');
    const TPointPair closest = FindClosestPair();
    SetCaption(Acoords, CoordText(closest.Ax, closest.Ay));
    SetCaption(Bcoords, CoordText(closest.Bx, closest.By));
    SetCaption(ABlabel, FormatResult(Distance(closest)));
    // A screen reader gets no word of the new texts otherwise: it ignores
    // changes to labels that do not have the focus.
    Announce({Acoords, Bcoords, ABlabel});
}
