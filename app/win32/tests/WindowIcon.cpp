// The program's window gets the program's icons once it is shown: the window
// of Form1 in this process, which carries the program's resources, so that
// the icons can be read (Wine answers WM_GETICON from no other process). The
// class has none; the window has the small icon for its title bar and the
// large one for the taskbar and Alt+Tab, each at its size for the window's
// resolution. Prints a line per check; the exit status is the number that
// failed.
#include "Unit1.h"

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <tuple>

namespace {

int failures = 0;

void Check(bool ok, const char* what, int value = 0)
{
    std::printf("%s  %s %d\n", ok ? "ok  " : "FAIL", what, value);
    failures += ok ? 0 : 1;
}

// An icon's width in pixels, 0 if it is none.
int Width(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

} // namespace

int main()
{
    TForm1 Form1;
    if (!Form1.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL)) {
        Check(false, "the window is made");
        return failures;
    }
    const HWND window = Form1.Handle();
    Check(GetClassLongPtrW(window, GCLP_HICON) == 0, "the window's class has no icon");
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    for (const auto& [kind, metric, what] :
         {std::tuple{ICON_SMALL, SM_CXSMICON, "small icon, pixels wide:"},
          std::tuple{ICON_BIG, SM_CXICON, "large icon, pixels wide:"}}) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
        const int width = Width(icon);
        Check(width > 0 && width == GetSystemMetricsForDpi(metric, static_cast<UINT>(dpi)), what,
              width);
    }
    return failures;
}
