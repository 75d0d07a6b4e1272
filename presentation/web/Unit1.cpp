#include "Unit1.h"

#include "Accessibility.h"
#include "DecimalSeparator.h"
#include "FormBehaviour.h"
#include "ResultText.h"
#include "Unit1Layout.h"

#include <string>
#include <string_view>

namespace {

// A control of the form by its name; a name the form lacks fails the build.
consteval const TControlLayout& Control(std::string_view name)
{
    for (const TControlLayout& control : Unit1Layout::Controls) {
        if (name == control.Name)
            return control;
    }
    throw "the form Unit1.ui has no control of this name";
}

void RunButton1Click(void* form)
{
    static_cast<TForm1*>(form)->Button1Click();
}

} // namespace

TForm1::TForm1()
    : Label1(Control("Label1")), Label2(Control("Label2")), Label3(Control("Label3")),
      Label4(Control("Label4")), Label5(Control("Label5")), Acoords(Control("Acoords")),
      Bcoords(Control("Bcoords")), ABlabel(Control("ABlabel")), Button1(Control("Button1"))
{
    for (const TControlLayout& control : Unit1Layout::Controls) {
        if (std::string_view(control.OnClick) == "Button1Click")
            BindClick(control.Name, RunButton1Click, this);
    }
}

void TForm1::Button1Click()
{
    // The separator starts as the browser's language has it; the results always show '.'.
    SetDecimalSeparator('.');
    const TPointPair closest = FindClosestPair();
    const std::string aText = CoordText(closest.Ax, closest.Ay);
    SetCaption(Acoords.Name, aText);
    const std::string bText = CoordText(closest.Bx, closest.By);
    SetCaption(Bcoords.Name, bText);
    const std::string abText = FormatResult(Distance(closest));
    SetCaption(ABlabel.Name, abText);
    // A screen reader is not told of changed text outside the focus otherwise.
    Announce(SpokenResults(aText, bText, abText));
}
