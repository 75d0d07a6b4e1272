#pragma once

// The main window on Win32. Its layout (geometry, texts, fonts and the binding
// of the GO button to Button1Click) is the form's, as the tables in
// Unit1Layout.h give it; the window makes its controls from them when it is
// created and keeps each in the field of its name. The window owns them and
// their fonts. Button1Click runs the search and shows its result in three of
// the labels.

#include "Accessibility.h"
#include "Unit1Layout.h"

#include <windows.h>

#include <array>
#include <iterator>

class TForm1 {
public:
    TForm1() = default;
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Makes the window and its controls and shows it; false if the system
    // would not make them.
    bool Create(HINSTANCE instance, int show);
    HWND Handle() const { return handle; }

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

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateControls();
    void Annotate();
    void ApplyLayout(UINT dpi);
    void Command(int id, int notification);

    HWND handle{};
    // In the form's order, with the fonts the window made for them.
    std::array<HWND, std::size(Unit1Layout::Controls)> controls{};
    std::array<HFONT, std::size(Unit1Layout::Controls)> fonts{};
    TAccessibleAnnotations accessibility;
};
