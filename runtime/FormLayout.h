#pragma once

// A form's layout as plain data, for the window libraries that build a window
// in code rather than load the form itself. The build writes a form's tables
// in these types (Unit1Layout.h from presentation/Unit1.ui, by
// form_layout.py), so every front end follows that one form.
// Lengths are pixels at 96 dots per inch.

struct TLayoutRect {
    int Left;
    int Top;
    int Width;
    int Height;
};

// A font as the form names it: its face and its character height in pixels,
// internal leading excluded (a negative height in Windows' terms).
struct TLayoutFont {
    const char* Face;
    int Height;
};

enum class TControlClass { Label, Button };

struct TControlLayout {
    const char* Name;
    TControlClass Class;
    TLayoutRect Bounds; // in client coordinates
    const char* Caption;
    TLayoutFont Font;
    const char* Description; // for assistive technology; "" when none
    const char* Buddy;       // the control a label names; "" when none
    bool TabStop;
    const char* OnClick; // the handler a click runs; "" when none
};

struct TFormLayout {
    const char* Name;
    const char* Caption;
    TLayoutRect OuterBounds; // in screen coordinates, frame and title bar included
    TLayoutFont Font;
};
