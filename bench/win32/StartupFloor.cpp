// The start-up floor on Windows: a bare Win32 window "Form1" with the program's
// nine controls, texts, design geometry and two fonts, and the program's
// manifest (common controls 6, per-monitor DPI aware), in the scratch-program
// style: the controls and their fonts are made in WM_CREATE, the window is
// shown, and the message loop runs until it is closed. Nothing else: no form
// tables, icon, accessibility services, computation or C++ library behind it,
// and no stack protector (see bench/win32/CMakeLists.txt).

#include <windows.h>

#include <commctrl.h>

namespace {

HFONT labelFont;
HFONT buttonFont;

HFONT Font(const wchar_t* face, int characterHeight)
{
    return CreateFontW(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

void Label(HWND parent, const wchar_t* text, int x, int y, int width)
{
    HWND label =
        CreateWindowW(L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, x,
                      y, width, 16, parent, nullptr, nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont), FALSE);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        labelFont = Font(L"Arial", 13);
        buttonFont = Font(L"MS Sans Serif", 11);
        Label(window, L"y=x^2", 16, 16, 34);
        Label(window, L"y=-(x-2)^2", 16, 48, 57);
        Label(window, L"shortest distance", 16, 80, 100);
        Label(window, L"ABlabel", 144, 80, 45);
        Label(window, L"A", 16, 112, 9);
        Label(window, L"Acoords", 40, 112, 48);
        Label(window, L"B", 16, 144, 9);
        Label(window, L"Bcoords", 40, 144, 48);
        HWND go =
            CreateWindowW(L"BUTTON", L"GO", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                          232, 16, 75, 25, window, nullptr, nullptr, nullptr);
        SendMessageW(go, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), FALSE);
        return 0;
    }
    case WM_SETFOCUS:
        // GO has the focus, as in a dialog.
        SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"StartupFloor";
    if (RegisterClassW(&windowClass) == 0)
        return 1;
    HWND window = CreateWindowW(L"StartupFloor", L"Form1", WS_OVERLAPPEDWINDOW, 224, 111, 328, 208,
                                nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(labelFont);
    DeleteObject(buttonFont);
    return 0;
}
