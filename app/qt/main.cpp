#include "FormBehaviour.h"
#include "StartupMessages.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program takes no input: Qt sees only the program's name.
    char fallbackName[] = "closest-points";
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    StartupMessages startup(fallbackName);
    QApplication application(toolkitArgc, toolkitArgv);
    startup.Finish();
    // Lets desktops match the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.closestpoints.ClosestPoints"));
    InitializeFormSupport();

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
