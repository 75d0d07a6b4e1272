#pragma once

// Qt ends a program that cannot reach any window system with a fatal message
// and an abort (a core dump where enabled), after advice to reinstall. While a
// StartupMessages lives, the toolkit's messages, and whatever its libraries
// write to stderr themselves, are held back instead, and a fatal message ends
// the program with one line on stderr that names the session variables that
// were tried and why the window system could not be reached, and status 1.
// Finish() hands the held messages on once the QApplication exists, and gives
// messages and stderr back to the toolkit.

class StartupMessages {
public:
    explicit StartupMessages(const char* programName);
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    void Finish();
};
