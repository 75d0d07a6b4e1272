// Launches a program on the current X display, measures the wall time from
// launch until its top-level window is mapped, closes the window from outside
// as a window manager would (WM_DELETE_WINDOW), waits for the program to exit
// and reads its peak resident memory. Prints "<milliseconds> <peak KiB>
// <status> <milliseconds from the close to the exit>". Run it with no window
// manager, so the program's own window is mapped on the root. With --title,
// only a window of that name counts (Wine may map others first).
//
//     startup_probe [--title NAME] PROGRAM [ARGUMENT...]

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool Named(xcb_connection_t* connection, xcb_window_t window, std::string_view title)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr),
        &std::free);
    if (!reply)
        return false;
    const auto* name = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string_view(
               name, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))) == title;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "startup_probe: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* title = nullptr;
    if (argc > 2 && std::string_view(argv[1]) == "--title") {
        title = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2)
        return Fail("usage: startup_probe [--title NAME] PROGRAM [ARGUMENT...]");
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return Fail("cannot open the X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");
    xcb_flush(connection);

    const Clock::time_point launch = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return Fail("fork failed");
    if (child == 0) {
        execv(argv[1], argv + 1);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    // Wait for the map, but give up if the program ends without one.
    xcb_window_t window = XCB_WINDOW_NONE;
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (window == XCB_WINDOW_NONE) {
        Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection))
                return Fail("lost the X connection");
            if (waitpid(child, nullptr, WNOHANG) == child)
                return Fail("the program ended before its window was mapped");
            poll(&display, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (!map->override_redirect &&
                (title == nullptr || Named(connection, map->window, title)))
                window = map->window;
        }
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - launch).count();

    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = protocols;
    close.data.data32[0] = deleteWindow;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&close));
    xcb_flush(connection);
    const Clock::time_point closed = Clock::now();

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return Fail("wait failed");
    const double closing = std::chrono::duration<double, std::milli>(Clock::now() - closed).count();
    xcb_disconnect(connection);
    std::printf("%.2f %ld %d %.2f\n", milliseconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), closing);
    return 0;
}
