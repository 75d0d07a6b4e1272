// The start-up floor on Windows: the least a Win32 program needs to show this
// window. The same nine controls with the same texts, geometry, fonts and
// manifest (common controls 6, per-monitor DPI aware), made in code at 96 dpi,
// with no form tables, accessibility services, computation or C++ library
// behind them. It ends when its window is closed.

#include <windows.h>

#include <commctrl.h>

namespace {

// One row of the table that wWinMain walks to create the child windows. Positions are pixels in
// the parent's client area, and the row order becomes the tab order.
struct TFloorControl {
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    int left, top, width, height;
};

// Each label stays on one line, clipped at its width instead of wrapped, and an ampersand in its
// text would be drawn as it is.
constexpr DWORD LabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr TFloorControl Controls[] = {
    {L"STATIC", L"y=x^2", LabelStyle, 16, 16, 34, 16},
    {L"STATIC", L"y=-(x-2)^2", LabelStyle, 16, 48, 57, 16},
    {L"STATIC", L"shortest distance", LabelStyle, 16, 80, 100, 16},
    {L"STATIC", L"A", LabelStyle, 16, 112, 9, 16},
    {L"STATIC", L"B", LabelStyle, 16, 144, 9, 16},
    {L"STATIC", L"Acoords", LabelStyle, 40, 112, 48, 16},
    {L"STATIC", L"Bcoords", LabelStyle, 40, 144, 48, 16},
    {L"STATIC", L"ABlabel", LabelStyle, 144, 80, 45, 16},
    {L"BUTTON", L"GO", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 232, 16, 75, 25},
};

// The negated height asks for a character height without internal leading: 13 gives lfHeight -13.
// The caller owns the returned font and must delete it.
HFONT MakeFont(const wchar_t* face, int characterHeight)
{
    LOGFONTW font{};
    font.lfHeight = -characterHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// WM_CLOSE falls through to DefWindowProcW, which destroys the window; the resulting WM_DESTROY
// then posts the quit message that ends the loop. A click on GO also ends in the default handling,
// so nothing is computed.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    const INITCOMMONCONTROLSEX standardControls{sizeof standardControls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&standardControls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class brush given as a system colour is its index plus one, which keeps index 0 distinct
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TForm1";
    if (RegisterClassExW(&windowClass) == 0)
        return 1;
    HWND window = CreateWindowExW(0, L"TForm1", L"Form1", WS_OVERLAPPEDWINDOW, 224, 111, 328, 208,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    const HFONT labelFont = MakeFont(L"Arial", 13);
    const HFONT buttonFont = MakeFont(L"MS Sans Serif", 11);
    for (const TFloorControl& control : Controls) {
        HWND child = CreateWindowExW(0, control.windowClass, control.text, control.style,
                                     control.left, control.top, control.width, control.height,
                                     window, nullptr, instance, nullptr);
        // The first letter is enough to tell BUTTON from STATIC; another class starting with B
        // would also get the button font.
        const bool button = control.windowClass[0] == L'B';
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(button ? buttonFont : labelFont),
                     FALSE);
    }
    // Shown only once the children exist and have their fonts; UpdateWindow then paints without
    // waiting for the message loop.
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message{};
    // GetMessageW returns 0 for WM_QUIT but -1 on an error, so a plain truth test would keep
    // looping on failure.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles keyboard navigation such as Tab; a message it has processed must not be
        // dispatched again.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(labelFont);
    DeleteObject(buttonFont);
    return static_cast<int>(message.wParam);
}
