// GoogleTest's own port header for Windows builds with MinGW's Windows threads
// (cmake/toolchains/*-w64-mingw32.cmake), found before the one it ships. Their
// C++ library (GCC 12) has no std::mutex or std::condition_variable, from which
// GoogleTest builds Notification, the one-time signal that starts its helper
// threads; this one is a Win32 event. The tests themselves start no thread.
#ifndef CLOSEST_POINTS_GTEST_CUSTOM_PORT_H
#define CLOSEST_POINTS_GTEST_CUSTOM_PORT_H

#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(event); }
    void WaitForNotification() { WaitForSingleObject(event, INFINITE); }

private:
    HANDLE event;
};

} // namespace testing::internal

#endif
