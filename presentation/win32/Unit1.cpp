#include "Unit1.h"

#include "DecimalSeparator.h"
#include "FormWindow.h"
#include "ResultText.h"
#include "Unit1Layout.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace {

using Unit1Layout::Controls;

// The form names its controls and its click handlers; these tables give the
// fields and member functions of those names, as the window library's form
// loader would find them.
struct TFieldBinding {
    std::string_view Name;
    HWND TForm1::*Field;
};
constexpr TFieldBinding Fields[] = {
    {"Label1", &TForm1::Label1},   {"Label2", &TForm1::Label2},   {"Label3", &TForm1::Label3},
    {"Label4", &TForm1::Label4},   {"Label5", &TForm1::Label5},   {"Acoords", &TForm1::Acoords},
    {"Bcoords", &TForm1::Bcoords}, {"ABlabel", &TForm1::ABlabel}, {"Button1", &TForm1::Button1},
};

struct THandlerBinding {
    std::string_view Name;
    void (TForm1::*Handler)();
};
constexpr THandlerBinding Handlers[] = {{"Button1Click", &TForm1::Button1Click}};

constexpr const TFieldBinding* FieldNamed(std::string_view name)
{
    for (const TFieldBinding& binding : Fields)
        if (binding.Name == name)
            return &binding;
    return nullptr;
}

constexpr const THandlerBinding* HandlerNamed(std::string_view name)
{
    for (const THandlerBinding& binding : Handlers)
        if (binding.Name == name)
            return &binding;
    return nullptr;
}

// A form that names a control or handler this class lacks does not build.
constexpr bool BindsEveryName()
{
    for (const TControlLayout& control : Controls)
        if (FieldNamed(control.Name) == nullptr ||
            (*control.OnClick != '\0' && HandlerNamed(control.OnClick) == nullptr))
            return false;
    return std::size(Controls) == std::size(Fields);
}
static_assert(BindsEveryName(), "TForm1 has no field or handler for a name in the form");
static_assert(std::size(Unit1Layout::ReadingOrder) == std::size(Controls),
              "the reading order leaves out a control of the form");

constexpr int ControlId(std::size_t index)
{
    return static_cast<int>(index) + 1; // 0 is no control
}

constexpr wchar_t ClassName[] = L"TForm1";

} // namespace

TForm1::~TForm1()
{
    if (handle != nullptr)
        DestroyWindow(handle);
}

bool TForm1::Create(HINSTANCE instance, int show)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    // The program's icon, under the name the window library gives it.
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ClassName;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    const TLayoutRect& outer = Unit1Layout::Form1.OuterBounds;
    const std::wstring caption = Widen(Unit1Layout::Form1.Caption);
    if (CreateWindowExW(0, ClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, outer.Left, outer.Top,
                        outer.Width, outer.Height, nullptr, nullptr, instance, this) == nullptr)
        return false;
    ShowWindow(handle, show);
    UpdateWindow(handle);
    // Before the event loop runs, so before any screen reader can ask.
    Annotate();
    return true;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return CreateControls() ? 0 : -1;
    case WM_SETFOCUS:
        // The focus goes to the first control that takes it, as in a dialog.
        if (HWND first = GetNextDlgTabItem(handle, nullptr, FALSE))
            SetFocus(first);
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DPICHANGED: {
        ApplyLayout(HIWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(handle, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        for (HWND control : controls)
            accessibility.Clear(control);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The controls are gone by now, so nothing draws with their fonts any more.
        for (HFONT& font : fonts) {
            DeleteObject(font);
            font = nullptr;
        }
        SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        return DefWindowProcW(std::exchange(handle, nullptr), message, wParam, lParam);
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

bool TForm1::CreateControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(handle, GWLP_HINSTANCE));
    // A window lists its children, to screen readers too, in the order they were
    // made: the reading order puts each value right after its caption.
    for (std::size_t i : Unit1Layout::ReadingOrder) {
        const TControlLayout& layout = Controls[i];
        DWORD style = WS_CHILD | WS_VISIBLE;
        const wchar_t* windowClass = nullptr;
        switch (layout.Class) {
        case TControlClass::Label:
            // One line, left-aligned, the text as it stands ('&' is no mnemonic).
            windowClass = L"STATIC";
            style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            break;
        case TControlClass::Button:
            // Enter presses the focused button; a button that takes the focus
            // is therefore the default one.
            windowClass = L"BUTTON";
            style |= layout.TabStop ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            break;
        }
        if (layout.TabStop)
            style |= WS_TABSTOP;
        const std::wstring caption = Widen(layout.Caption);
        HWND control = CreateWindowExW(0, windowClass, caption.c_str(), style, 0, 0, 0, 0, handle,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(i))),
                                       instance, nullptr);
        if (control == nullptr)
            return false;
        controls[i] = control;
        this->*(FieldNamed(layout.Name)->Field) = control;
    }
    const UINT dpi = GetDpiForWindow(handle);
    ApplyLayout(dpi);
    if (dpi != DesignDpi) {
        const TLayoutRect& outer = Unit1Layout::Form1.OuterBounds;
        SetWindowPos(handle, nullptr, ScaleToDpi(outer.Left, dpi), ScaleToDpi(outer.Top, dpi),
                     ScaleToDpi(outer.Width, dpi), ScaleToDpi(outer.Height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

void TForm1::Annotate()
{
    accessibility.Start();
    for (std::size_t i = 0; i < std::size(Controls); ++i)
        accessibility.SetDescription(controls[i], Controls[i].Description);
    // GO writes these; a screen reader speaks them when GO says they changed.
    for (HWND result : {Acoords, Bcoords, ABlabel})
        accessibility.MarkPoliteLiveRegion(result);
}

// Puts every control at its design rectangle and gives it its design font, both
// at `dpi`; labels then fit their width to their text in that font.
void TForm1::ApplyLayout(UINT dpi)
{
    for (std::size_t i = 0; i < std::size(Controls); ++i) {
        const TControlLayout& layout = Controls[i];
        const TLayoutRect& r = layout.Bounds;
        HFONT font = CreateFormFont(layout.Font.Face, layout.Font.Height, dpi);
        SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        DeleteObject(fonts[i]);
        fonts[i] = font;
        SetWindowPos(controls[i], nullptr, ScaleToDpi(r.Left, dpi), ScaleToDpi(r.Top, dpi),
                     ScaleToDpi(r.Width, dpi), ScaleToDpi(r.Height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (layout.Class == TControlClass::Label)
            FitWidthToText(controls[i]);
    }
    InvalidateRect(handle, nullptr, TRUE);
}

void TForm1::Command(int id, int notification)
{
    if (notification != BN_CLICKED || id < ControlId(0) || id > ControlId(std::size(Controls) - 1))
        return;
    const TControlLayout& layout = Controls[static_cast<std::size_t>(id - ControlId(0))];
    if (const THandlerBinding* binding = HandlerNamed(layout.OnClick))
        (this->*(binding->Handler))();
}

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
    AnnounceLiveRegions({Acoords, Bcoords, ABlabel});
}
