#pragma once

// What screen readers learn of a form's controls beyond their texts, through
// Windows' accessibility services (oleacc's property service and WinEvents).
// Each call does nothing where the service is missing or not started: the
// window works the same without it.

#include <windows.h>

#include <initializer_list>
#include <string_view>

class TAccessibleAnnotations {
public:
    TAccessibleAnnotations() = default;
    ~TAccessibleAnnotations();
    TAccessibleAnnotations(const TAccessibleAnnotations&) = delete;
    TAccessibleAnnotations& operator=(const TAccessibleAnnotations&) = delete;

    // Starts COM on this thread and the property service. Starting them takes
    // longer than making the window, which does not need them to show, so the
    // window starts them once it is on screen.
    void Start();
    // The text a screen reader gives after a control's name.
    void SetDescription(HWND control, std::string_view description);
    // Marks a control as a polite live region: a screen reader speaks its new
    // text when told it changed, after what it is saying.
    void MarkPoliteLiveRegion(HWND control);
    // Removes what this object set on `control`; due before it is destroyed.
    void Clear(HWND control);

private:
    HMODULE ole32{};
    void(WINAPI* uninitialize)(){};
    struct IAccPropServices* services{};
    bool comStarted{};
};

// Has a screen reader say the new texts of these live regions once, politely
// for polite ones (as TForm marks a form's): tells it, in this order, that
// they changed.
void Announce(std::initializer_list<HWND> regions);
