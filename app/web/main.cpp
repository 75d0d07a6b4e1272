#include "Unit1.h"

// The page is the window and the browser runs its event loop, so the form
// outlives main and the program with it (emscripten keeps the runtime alive).
int main()
{
    static TForm1 Form1;
}
