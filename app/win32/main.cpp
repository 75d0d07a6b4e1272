#include "Unit1.h"

#include <windows.h>

#include <commctrl.h>

namespace {

int RunForm1(HINSTANCE instance, int show)
{
    TForm1 Form1;
    if (!Form1.Create(instance, show))
        return 1;
    MSG message{};
    BOOL received = FALSE;
    while ((received = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (received == -1)
            return 1;
        // Tab, Space and Enter work on the window's controls as in a dialog.
        if (!IsDialogMessageW(Form1.Handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

} // namespace

// The application: the standard controls, the main window, and the event loop,
// which ends when the window is closed.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // The manifest asks for version 6 of the common controls, whose buttons
    // and static texts take the desktop's visual style.
    const INITCOMMONCONTROLSEX standardControls{sizeof standardControls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&standardControls);
    // COM, for the accessibility services, is the window's to start.
    return RunForm1(instance, show);
}
