#include "Unit1.h"

// The page is the window and the browser runs its event loop: main returns once
// the form has bound GO, and the form, a static, lives on with the program's
// instance, which the page's loader keeps for as long as the page is open.
int main()
{
    static TForm1 Form1;
}
