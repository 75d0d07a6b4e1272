#pragma once

// The main window as a web page. The page's controls are written at build time
// from the form Unit1.ui; TForm1 takes them by their names in the form, binds
// GO to Button1Click as the form binds it, and shows the results in three of
// the labels.

#include "FormLayout.h"

class TForm1 {
public:
    TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void Button1Click();

    const TControlLayout& Label1;
    const TControlLayout& Label2;
    const TControlLayout& Label3;
    const TControlLayout& Label4;
    const TControlLayout& Label5;
    const TControlLayout& Acoords;
    const TControlLayout& Bcoords;
    const TControlLayout& ABlabel;
    const TControlLayout& Button1;
};
