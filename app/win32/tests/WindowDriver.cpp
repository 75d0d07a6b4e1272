// Drives closest-points.exe from outside, as a user and assistive technology
// see it: starts it, reads its window and controls, presses GO in three ways
// and closes it. The program is found beside this driver, or where
// CLOSEST_POINTS_EXE says (an installed or unpacked copy). A pointer click needs
// the display server's own pointer, which the script that runs this driver
// (tools/testing/with-wine) moves: the driver asks for it on stdout ("CLICK x y") and
// waits for a line on stdin. "SHOT left top width height" asks the same script
// for a picture of the window. Prints one line per check; the exit status is
// the number of checks that failed.

#include "ContrastRatio.h"

#include <windows.h>

#include <oleacc.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what)
{
    std::cout << (ok ? "ok    " : "FAIL  ") << what << std::endl;
    failures += ok ? 0 : 1;
}

std::string Narrow(const std::wstring& wide)
{
    std::string text;
    for (wchar_t c : wide)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

std::wstring Text(HWND window)
{
    wchar_t buffer[256]{};
    SendMessageW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::wstring ClassOf(HWND window)
{
    wchar_t buffer[64]{};
    GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A control's rectangle in its parent's client coordinates.
RECT ClientRect(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The design of the window: what each control shows before GO, in client
// coordinates at 96 dpi. Labels are as wide as their texts in their font.
struct TExpected {
    const wchar_t* Class;
    const wchar_t* Text;
    int Left, Top, Width, Height;
};
const TExpected Design[] = {
    {L"Static", L"y=x^2", 16, 16, 34, 16},
    {L"Static", L"y=-(x-2)^2", 16, 48, 57, 16},
    {L"Static", L"shortest distance", 16, 80, 100, 16},
    {L"Static", L"A", 16, 112, 9, 16},
    {L"Static", L"B", 16, 144, 9, 16},
    {L"Static", L"Acoords", 40, 112, 48, 16},
    {L"Static", L"Bcoords", 40, 144, 48, 16},
    {L"Static", L"ABlabel", 144, 80, 45, 16},
    {L"Button", L"GO", 232, 16, 75, 25},
};
constexpr std::size_t Acoords = 5, Bcoords = 6, ABlabel = 7, Button1 = 8;

// The order for assistive technology: the form's, but each result right after
// the caption whose buddy it is.
constexpr std::size_t ReadingOrder[] = {0, 1, 2, ABlabel, 3, Acoords, 4, Bcoords, Button1};

const wchar_t* const Results[] = {L"(0.59 , 0.348)", L"(1.41 , -0.348)", L"1.076"};

// The desktop's resolution; the design is for 96 dpi, and Windows scales a
// design length by MulDiv, rounding halves away from zero.
int Dpi()
{
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

int Scaled(int designLength)
{
    static const int dpi = Dpi();
    return MulDiv(designLength, dpi, 96);
}

// The width of `text` in the labels' font, "Arial" with characters 13 design
// pixels high.
int LabelTextWidth(const std::wstring& text)
{
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontW(-Scaled(13), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0,
                             0, 0, 0, L"Arial");
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return extent.cx;
}

struct TProgram {
    PROCESS_INFORMATION process{};
    HWND window{};
    std::vector<HWND> controls; // in the form's order: control id 1 first
    std::vector<HWND> childOrder; // as the window lists its children
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM program)
{
    auto& p = *reinterpret_cast<TProgram*>(program);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == p.process.dwProcessId && IsWindowVisible(window))
        p.window = window;
    return p.window == nullptr;
}

BOOL CALLBACK CollectChild(HWND control, LPARAM program)
{
    auto& p = *reinterpret_cast<TProgram*>(program);
    p.childOrder.push_back(control);
    const auto id = static_cast<std::size_t>(GetDlgCtrlID(control));
    if (id >= 1 && id <= std::size(Design)) {
        p.controls.resize(std::size(Design));
        p.controls[id - 1] = control;
    }
    return TRUE;
}

bool Exited(const TProgram& program, DWORD milliseconds)
{
    return WaitForSingleObject(program.process.hProcess, milliseconds) == WAIT_OBJECT_0;
}

bool ResultsShown(const TProgram& program)
{
    return program.controls.size() == std::size(Design) &&
           Text(program.controls[Acoords]) == Results[0] &&
           Text(program.controls[Bcoords]) == Results[1] &&
           Text(program.controls[ABlabel]) == Results[2];
}

// Waits until the three result labels show the results, for as long as the
// program runs and at most a minute: a press that comes as input is handled
// once the program reads it.
bool WaitForResults(const TProgram& program)
{
    for (int waited = 0; waited < 60000; waited += 10) {
        if (ResultsShown(program))
            return true;
        if (Exited(program, 10))
            return false;
    }
    return false;
}

// Checks every control's class, text and rectangle; labels fit their text.
void CheckControls(const TProgram& program, const char* when, bool results)
{
    for (std::size_t i = 0; i < program.controls.size() && i < std::size(Design); ++i) {
        const TExpected& design = Design[i];
        HWND control = program.controls[i];
        const std::wstring text =
            results && i >= Acoords && i <= ABlabel ? Results[i - Acoords] : design.Text;
        Check(ClassOf(control) == design.Class, std::string(when) + ": control " +
                                                    std::to_string(i) + " is a " +
                                                    Narrow(design.Class));
        Check(Text(control) == text,
              std::string(when) + ": text \"" + Narrow(Text(control)) + "\"");
        const bool label = design.Class == std::wstring(L"Static");
        const RECT expected{Scaled(design.Left), Scaled(design.Top),
                            Scaled(design.Left) +
                                (label ? LabelTextWidth(text) : Scaled(design.Width)),
                            Scaled(design.Top) + Scaled(design.Height)};
        const RECT actual = ClientRect(control);
        Check(actual == expected, std::string(when) + ": \"" + Narrow(text) + "\" at " +
                                      Describe(actual) + " (expected " + Describe(expected) + ")");
    }
}

// A control as oleacc presents it: its name and role.
std::pair<std::wstring, LONG> Accessible(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return {L"(no accessible object)", -1};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring text =
        SUCCEEDED(accessible->get_accName(self, &name)) && name ? name : L"(no name)";
    SysFreeString(name);
    VARIANT role{};
    accessible->get_accRole(self, &role);
    accessible->Release();
    return {text, role.vt == VT_I4 ? role.lVal : -1};
}

// The names of the children of a window's client area, as oleacc lists them.
std::vector<std::wstring> AccessibleChildNames(HWND window)
{
    std::vector<std::wstring> names;
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible, reinterpret_cast<void**>(&client))))
        return {L"(no accessible object)"};
    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (count > 0 && SUCCEEDED(AccessibleChildren(client, 0, count, children.data(), &obtained))) {
        for (LONG i = 0; i < obtained; ++i) {
            VARIANT& child = children[static_cast<std::size_t>(i)];
            BSTR name = nullptr;
            std::wstring text = L"(no name)";
            if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
                // A child window's object; its client area is what carries the name.
                IAccessible* accessible = nullptr;
                HWND control = nullptr;
                if (SUCCEEDED(child.pdispVal->QueryInterface(
                        IID_IAccessible, reinterpret_cast<void**>(&accessible)))) {
                    WindowFromAccessibleObject(accessible, &control);
                    accessible->Release();
                }
                if (control != nullptr)
                    text = Accessible(control).first;
            } else if (child.vt == VT_I4 && SUCCEEDED(client->get_accName(child, &name)) && name) {
                text = name;
            } else {
                text = L"(child of type " + std::to_wstring(child.vt) + L")";
            }
            names.push_back(text);
            SysFreeString(name);
            VariantClear(&child);
        }
    }
    client->Release();
    return names;
}

std::string Joined(const std::vector<std::wstring>& names)
{
    std::string joined;
    for (const std::wstring& name : names)
        joined += (joined.empty() ? "\"" : ", \"") + Narrow(name) + "\"";
    return joined;
}

double Contrast(COLORREF a, COLORREF b)
{
    const auto srgb = [](COLORREF colour) {
        return SrgbColour{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    };
    return ContrastRatio(srgb(a), srgb(b));
}

std::string Rgb(COLORREF colour)
{
    return std::to_string(GetRValue(colour)) + " " + std::to_string(GetGValue(colour)) + " " +
           std::to_string(GetBValue(colour));
}

// A colour given as the registry writes it, "R G B"; none, or another form,
// gives a value no colour has.
COLORREF ParseRgb(const char* text)
{
    int r = 0, g = 0, b = 0;
    if (text == nullptr || std::sscanf(text, "%d %d %d", &r, &g, &b) != 3)
        return CLR_INVALID;
    return RGB(r, g, b);
}

// The client area as it is on screen, one colour a pixel, row by row.
std::vector<COLORREF> ClientPixels(HWND window, LONG width, LONG height)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    std::vector<COLORREF> pixels(static_cast<std::size_t>(width * height));
    const auto* bgr = static_cast<const BYTE*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = RGB(bgr[4 * i + 2], bgr[4 * i + 1], bgr[4 * i]);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// How many pixels of `area` have each colour.
std::map<COLORREF, int> Histogram(const std::vector<COLORREF>& pixels, LONG width, const RECT& area)
{
    std::map<COLORREF, int> counts;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            ++counts[pixels[static_cast<std::size_t>(y * width + x)]];
    return counts;
}

COLORREF MostCommon(const std::map<COLORREF, int>& counts)
{
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

COLORREF MostContrasting(const std::map<COLORREF, int>& counts, COLORREF background)
{
    return std::max_element(counts.begin(), counts.end(),
                            [&](const auto& a, const auto& b) {
                                return Contrast(a.first, background) <
                                       Contrast(b.first, background);
                            })
        ->first;
}

// The window in the user's system colours, as drawn on screen: the client area
// and the labels in the button face, the labels' text in the window-text
// colour, each at a contrast of at least 4.5:1. GO is drawn in the button face
// and button-text colour where no visual style draws it (on Windows, while a
// high-contrast set is on); a visual style draws it in its own colours, whose
// contrast is measured as drawn.
void CheckSystemColours(const TProgram& program)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const bool styled = IsThemeActive();
    // A run in a colour set of its own names it; the set must have reached the
    // system, and visual styles be off, as Windows has them in a high-contrast set.
    if (const char* expectedFace = std::getenv("EXPECT_BUTTON_FACE")) {
        const COLORREF text = ParseRgb(std::getenv("EXPECT_TEXT"));
        Check(face == ParseRgb(expectedFace) && GetSysColor(COLOR_WINDOWTEXT) == text &&
                  GetSysColor(COLOR_BTNTEXT) == text && !styled,
              "the system colours are the set asked for, with no visual style: face " + Rgb(face) +
                  ", text " + Rgb(GetSysColor(COLOR_WINDOWTEXT)) + ", button text " +
                  Rgb(GetSysColor(COLOR_BTNTEXT)));
    }

    RECT client{};
    GetClientRect(program.window, &client);
    const std::vector<COLORREF> pixels = ClientPixels(program.window, client.right, client.bottom);
    std::vector<RECT> controls;
    for (HWND control : program.controls)
        controls.push_back(ClientRect(control));
    int otherThanFace = 0;
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x) {
            const POINT point{x, y};
            const bool inControl = std::any_of(controls.begin(), controls.end(),
                                               [&](const RECT& r) { return PtInRect(&r, point); });
            otherThanFace +=
                !inControl && pixels[static_cast<std::size_t>(y * client.right + x)] != face;
        }
    Check(otherThanFace == 0, "the client area outside the controls is the button face " +
                                  Rgb(face) + " (" + std::to_string(otherThanFace) +
                                  " pixels are not)");

    for (std::size_t i = 0; i < controls.size(); ++i) {
        const bool button = i == Button1;
        // Inside GO's edges and focus rectangle.
        RECT r = controls[i];
        if (button)
            InflateRect(&r, -Scaled(4), -Scaled(4));
        const std::map<COLORREF, int> counts = Histogram(pixels, client.right, r);
        const COLORREF background = MostCommon(counts);
        // A visual style's GO: its text is what stands out most from its face.
        const bool styledButton = button && styled;
        const COLORREF text = styledButton ? MostContrasting(counts, background)
                                           : GetSysColor(button ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
        const auto found = counts.find(text);
        const int textPixels = found == counts.end() ? 0 : found->second;
        const double ratio = Contrast(text, background);
        char line[200];
        std::snprintf(line, sizeof line, "\"%s\" drawn in %s on %s (%d pixels), contrast %.2f:1%s",
                      Narrow(Text(program.controls[i])).c_str(), Rgb(text).c_str(),
                      Rgb(background).c_str(), textPixels, ratio,
                      styledButton ? ", in the visual style's colours" : "");
        Check((styledButton || background == face) && textPixels > 0 && ratio >= 4.5, line);
    }
}

void PressKey(WORD key)
{
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Puts the labels back to their first texts, so that a press shows.
void ResetResults(const TProgram& program)
{
    for (std::size_t i = Acoords; i <= ABlabel; ++i)
        SendMessageW(program.controls[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Design[i].Text));
}

// What a screen reader hears of the program: the controls it raises live-region
// events for.
DWORD programId = 0;
std::vector<HWND> resultLabels;
std::vector<HWND> liveRegionEvents;

void CALLBACK OnLiveRegionChanged(HWINEVENTHOOK, DWORD, HWND control, LONG object, LONG, DWORD,
                                  DWORD)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(control, &owner);
    if (owner == programId && object == OBJID_CLIENT)
        liveRegionEvents.push_back(control);
}

// Out-of-context events come to this thread as messages: they are handled while
// it takes its messages, here until `count` have come or `limit` ms have passed.
void TakeEvents(std::size_t count, DWORD limit)
{
    const ULONGLONG end = GetTickCount64() + limit;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const ULONGLONG now = GetTickCount64();
        if (liveRegionEvents.size() >= count || now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

// After a press of GO: one event for each result label. (Wine delivers them
// some time after they are raised, and those that come while this thread waits
// on the program last first: neither their order nor the texts at the moment
// they were raised can be seen from here.)
void CheckLiveRegions(const std::string& when)
{
    TakeEvents(3, 10000);
    std::string seen;
    for (HWND control : liveRegionEvents) {
        const auto label = std::find(resultLabels.begin(), resultLabels.end(), control);
        seen += ' ';
        seen += label == resultLabels.end() ? "(another control)"
                                            : Narrow(Results[label - resultLabels.begin()]);
    }
    std::sort(liveRegionEvents.begin(), liveRegionEvents.end());
    std::vector<HWND> expected = resultLabels;
    std::sort(expected.begin(), expected.end());
    Check(liveRegionEvents == expected, "live-region events " + when + ":" +
                                            (seen.empty() ? " none" : seen) +
                                            " (expected one for each result label)");
    liveRegionEvents.clear();
}

// Asks the script that runs the driver for something and waits for its reply.
void AskScript(const std::string& request)
{
    std::cout << request << std::endl;
    std::string reply;
    std::getline(std::cin, reply);
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); // for oleacc
    // The driver measures in the desktop's own pixels, as the program does: a
    // driver unaware of DPI would see every length scaled back to 96 dpi.
    // (Wine 8 makes every process aware and refuses the call.)
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The program beside the driver, unless the run names another: an
    // installed or unpacked copy.
    std::wstring program_path;
    if (const wchar_t* named = _wgetenv(L"CLOSEST_POINTS_EXE")) {
        program_path = named;
    } else {
        wchar_t path[MAX_PATH]{};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        program_path = path;
        program_path.replace(program_path.find_last_of(L'\\') + 1, std::wstring::npos,
                             L"closest-points.exe");
    }

    // A ',' user locale, if the run asks for one, is there before the program starts.
    if (const char* expected = std::getenv("EXPECT_USER_SEPARATOR")) {
        wchar_t separator[4]{};
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
        Check(separator == std::wstring(1, static_cast<wchar_t>(*expected)),
              "the user locale's decimal separator is '" + Narrow(separator) + "'");
    }

    // Listening from before the program starts, as a screen reader does.
    SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                    OnLiveRegionChanged, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);

    TProgram program;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program_path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program.process)) {
        std::cout << "FAIL  cannot start " << Narrow(program_path) << std::endl;
        return 1;
    }
    programId = program.process.dwProcessId;
    // The program is idle once its window is up and its event loop waits.
    Check(WaitForInputIdle(program.process.hProcess, 60000) == 0,
          "the program starts and waits for input");
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&program));
    Check(program.window != nullptr, "the program shows a window");
    if (program.window == nullptr) {
        TerminateProcess(program.process.hProcess, 1);
        return failures;
    }
    EnumChildWindows(program.window, CollectChild, reinterpret_cast<LPARAM>(&program));

    // The window.
    Check(Text(program.window) == L"Form1", "caption \"" + Narrow(Text(program.window)) + "\"");
    RECT outer{};
    GetWindowRect(program.window, &outer);
    if (const char* expected = std::getenv("EXPECT_DPI"))
        Check(Dpi() == std::atoi(expected), "the desktop has " + std::to_string(Dpi()) + " dpi");
    const RECT designOuter{Scaled(224), Scaled(111), Scaled(224) + Scaled(328),
                           Scaled(111) + Scaled(208)};
    Check(outer == designOuter,
          "outer bounds " + Describe(outer) + " (expected " + Describe(designOuter) + ")");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(program.window, GWL_STYLE));
    constexpr DWORD frame =
        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    Check((style & frame) == frame, "sizeable frame with system menu, minimise and maximise");
    Check(!IsIconic(program.window) && !IsZoomed(program.window), "opens in the normal state");
    const bool everyControl =
        program.childOrder.size() == std::size(Design) &&
        std::count(program.controls.begin(), program.controls.end(), nullptr) == 0;
    Check(everyControl, std::to_string(program.childOrder.size()) +
                            " controls with the form's ids (expected 9)");
    if (!everyControl) {
        TerminateProcess(program.process.hProcess, 1);
        return failures;
    }

    // Before GO, and the label widths against the design's.
    CheckControls(program, "before GO", false);
    for (std::size_t i = 0; i + 1 < std::size(Design); ++i)
        std::cout << "width " << Narrow(Design[i].Text) << " "
                  << ClientRect(program.controls[i]).right - ClientRect(program.controls[i]).left
                  << " (design " << Scaled(Design[i].Width) << ")" << std::endl;

    // GO lies wholly inside the client area, whatever the scale.
    RECT client{};
    GetClientRect(program.window, &client);
    const RECT go = ClientRect(program.controls[Button1]);
    Check(go.right <= client.right && go.bottom <= client.bottom,
          "GO inside the client area " + Describe(client));

    // The background between the controls is the button face.
    POINT corner{4, 4};
    ClientToScreen(program.window, &corner);
    HDC screen = GetDC(nullptr);
    const COLORREF background = GetPixel(screen, corner.x, corner.y);
    ReleaseDC(nullptr, screen);
    Check(background == GetSysColor(COLOR_BTNFACE), "the background is the button face");

    // GO is the only control that takes the focus, and has it.
    for (std::size_t i = 0; i < std::size(Design); ++i) {
        const bool tabStop = (GetWindowLongPtrW(program.controls[i], GWL_STYLE) & WS_TABSTOP) != 0;
        Check(tabStop == (i == Button1),
              "control " + std::to_string(i) + (tabStop ? " is" : " is not") + " a tab stop");
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(program.process.dwThreadId, &thread);
    Check(thread.hwndFocus == program.controls[Button1], "GO has the keyboard focus");

    // A screen reader's view: each control's name is its text; GO is a push
    // button (Wine's oleacc calls every standard control a client area).
    for (std::size_t i = 0; i < std::size(Design); ++i)
        Check(Accessible(program.controls[i]).first == Design[i].Text,
              "accessible name \"" + Narrow(Accessible(program.controls[i]).first) + "\"");
    // A screen reader reads the window's children in their order: each value
    // right after its caption, wherever the two stand.
    for (std::size_t k = 0; k < std::size(ReadingOrder); ++k)
        Check(program.childOrder[k] == program.controls[ReadingOrder[k]],
              "child " + std::to_string(k) + " is \"" + Narrow(Text(program.childOrder[k])) +
                  "\" (expected \"" + Narrow(Design[ReadingOrder[k]].Text) + "\")");
    const std::vector<std::wstring> children = AccessibleChildNames(program.window);
    std::vector<std::wstring> expectedChildren;
    for (std::size_t i : ReadingOrder)
        expectedChildren.emplace_back(Design[i].Text);
    Check(children == expectedChildren, "oleacc's children of the window: " + Joined(children));
    const LONG goRole = Accessible(program.controls[Button1]).second;
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    if (wine)
        std::cout << "GO's accessible role under Wine: " << goRole << std::endl;
    else
        Check(goRole == ROLE_SYSTEM_PUSHBUTTON, "GO's accessible role is push button");

    // Nothing is announced at start-up.
    resultLabels.assign(program.controls.begin() + Acoords, program.controls.begin() + ABlabel + 1);
    TakeEvents(0, 0);
    Check(liveRegionEvents.empty(),
          "no live-region event before GO (" + std::to_string(liveRegionEvents.size()) + ")");

    // GO by the button's own click message, twice; the message returns once handled.
    SendMessageW(program.controls[Button1], BM_CLICK, 0, 0);
    CheckControls(program, "after GO", true);
    CheckLiveRegions("after GO");
    SendMessageW(program.controls[Button1], BM_CLICK, 0, 0);
    CheckControls(program, "after a second GO", true);
    CheckLiveRegions("after a second GO");
    for (std::size_t i = Acoords; i <= ABlabel; ++i)
        Check(Accessible(program.controls[i]).first == Results[i - Acoords],
              "accessible name after GO \"" + Narrow(Accessible(program.controls[i]).first) + "\"");

    // GO by keyboard: Space and Enter on the focused button.
    SetForegroundWindow(program.window);
    for (const auto& [key, name] :
         {std::pair<WORD, const char*>{VK_SPACE, "Space"}, {VK_RETURN, "Enter"}}) {
        ResetResults(program);
        PressKey(key);
        Check(WaitForResults(program), std::string("GO by ") + name);
        CheckLiveRegions(std::string("after GO by ") + name);
    }

    // GO by the display server's pointer.
    ResetResults(program);
    RECT target{};
    GetWindowRect(program.controls[Button1], &target);
    AskScript("CLICK " + std::to_string((target.left + target.right) / 2) + " " +
              std::to_string((target.top + target.bottom) / 2));
    Check(WaitForResults(program), "GO by a pointer click");
    CheckLiveRegions("after GO by the pointer");
    CheckControls(program, "after GO by the pointer", true);
    CheckSystemColours(program);
    GetWindowRect(program.window, &outer);
    AskScript("SHOT " + std::to_string(outer.left) + " " + std::to_string(outer.top) + " " +
              std::to_string(outer.right - outer.left) + " " +
              std::to_string(outer.bottom - outer.top));

    // Closing the window ends the program with status 0.
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    Check(Exited(program, 60000), "the program ends when its window is closed");
    DWORD status = 1;
    GetExitCodeProcess(program.process.hProcess, &status);
    Check(status == 0, "exit status " + std::to_string(status));
    CloseHandle(program.process.hThread);
    CloseHandle(program.process.hProcess);
    std::cout << (failures == 0 ? "all checks passed" : std::to_string(failures) + " checks failed")
              << std::endl;
    return failures;
}
