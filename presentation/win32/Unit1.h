#pragma once

// The main window on Win32. TForm loads its layout (geometry, texts, fonts and
// the binding of the GO button to Button1Click) from the tables in
// Unit1Layout.h, which the build makes from the form, and keeps each control
// in the field of its name. Button1Click runs the search and shows its result
// in three of the labels.

#include "FormLoader.h"

class TForm1 : public TForm {
public:
    TForm1();

    void Button1Click();

    HWND Label1{};
    HWND Label2{};
    HWND Label3{};
    HWND Label4{};
    HWND Label5{};
    HWND Acoords{};
    HWND Bcoords{};
    HWND ABlabel{};
    HWND Button1{};
};
