#include "FormLoader.h"

#include "FormBehaviour.h"

#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr int ControlId(std::size_t index)
{
    return static_cast<int>(index) + 1; // 0 is no control
}

} // namespace

TForm::~TForm()
{
    if (handle != nullptr)
        DestroyWindow(handle);
}

bool TForm::Create(HINSTANCE instance, int show)
{
    // The window's class is named after the form's class: TForm1 for Form1.
    const std::wstring className = L"T" + Widen(tables.Form.Name);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    // No icon in the class: the window gets its own once it is on screen.
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    const TLayoutRect& outer = tables.Form.OuterBounds;
    const std::wstring caption = Widen(tables.Form.Caption);
    if (CreateWindowExW(0, className.c_str(), caption.c_str(), WS_OVERLAPPEDWINDOW, outer.Left,
                        outer.Top, outer.Width, outer.Height, nullptr, nullptr, instance,
                        this) == nullptr)
        return false;
    ShowWindow(handle, show);
    UpdateWindow(handle);
    // The program's icon, under the name the window library gives it, for the
    // title bar, the taskbar and Alt+Tab: given once the window is painted, as
    // under Wine making the X window's icon from it before the window is
    // mapped was most of what the program took longer than a bare window.
    SetIcons(GetDpiForWindow(handle));
    // Before the event loop runs, so before any screen reader can ask.
    Annotate();
    return true;
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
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
        SetIcons(HIWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(handle, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        for (const TControl& control : controls)
            accessibility.Clear(control.Handle);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The controls are gone by now, so nothing draws with their fonts any more.
        for (TControl& control : controls) {
            DeleteObject(control.Font);
            control.Font = nullptr;
        }
        for (HICON& icon : icons)
            DestroyIcon(std::exchange(icon, nullptr));
        SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        return DefWindowProcW(std::exchange(handle, nullptr), message, wParam, lParam);
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

bool TForm::CreateControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(handle, GWLP_HINSTANCE));
    // A window lists its children, to screen readers too, in the order they were
    // made: the reading order puts each value right after its caption.
    for (std::size_t i : tables.ReadingOrder) {
        const TControlLayout& layout = tables.Controls[i];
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
        HWND made = CreateWindowExW(0, windowClass, caption.c_str(), style, 0, 0, 0, 0, handle,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(i))),
                                    instance, nullptr);
        if (made == nullptr)
            return false;
        controls[i].Handle = made;
        if (controls[i].Field != nullptr)
            *controls[i].Field = made;
    }
    const UINT dpi = GetDpiForWindow(handle);
    ApplyLayout(dpi);
    // The window was made at its design outer bounds, which are right at 96 dpi.
    if (dpi != DesignDpi)
        SetBounds(handle, tables.Form.OuterBounds, dpi);
    return true;
}

// Gives the window the program's icon at the sizes of `dpi`: the small one for
// the title bar, the large one for the taskbar and Alt+Tab. Each replaces the
// one before, which goes once the window no longer uses it.
void TForm::SetIcons(UINT dpi)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(handle, GWLP_HINSTANCE));
    const struct {
        WPARAM Kind;
        int Width, Height;
    } sizes[] = {
        {ICON_SMALL, SM_CXSMICON, SM_CYSMICON},
        {ICON_BIG, SM_CXICON, SM_CYICON},
    };
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        HANDLE icon = LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                 GetSystemMetricsForDpi(sizes[i].Width, dpi),
                                 GetSystemMetricsForDpi(sizes[i].Height, dpi), LR_DEFAULTCOLOR);
        if (icon == nullptr)
            continue;
        SendMessageW(handle, WM_SETICON, sizes[i].Kind, reinterpret_cast<LPARAM>(icon));
        DestroyIcon(std::exchange(icons[i], static_cast<HICON>(icon)));
    }
}

void TForm::Annotate()
{
    accessibility.Start();
    for (std::size_t i = 0; i < controls.size(); ++i)
        accessibility.SetDescription(controls[i].Handle, tables.Controls[i].Description);
    for (const HWND* region : liveRegions)
        accessibility.MarkPoliteLiveRegion(*region);
}

// Gives every control its design font and puts it at its design rectangle, both
// at `dpi`; a label's width is that of its text in that font.
void TForm::ApplyLayout(UINT dpi)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlLayout& layout = tables.Controls[i];
        TControl& control = controls[i];
        HFONT font = CreateFormFont(layout.Font.Face, layout.Font.Height, dpi);
        SendMessageW(control.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        DeleteObject(control.Font);
        control.Font = font;
        if (layout.Class == TControlClass::Label)
            FitWidthToText(control.Handle, layout.Bounds, dpi);
        else
            SetBounds(control.Handle, layout.Bounds, dpi);
    }
    InvalidateRect(handle, nullptr, TRUE);
}

void TForm::Command(int id, int notification)
{
    if (notification != BN_CLICKED || id < ControlId(0) || id > ControlId(controls.size() - 1))
        return;
    const TControl& control = controls[static_cast<std::size_t>(id - ControlId(0))];
    if (control.Click)
        control.Click();
}
