// Times a program's start: from just before it is started to the moment its first top-level
// window is mapped (viewable) under the running window manager. Prints "PID MILLISECONDS" and
// leaves the program running, its standard output joined to standard error so that a caller
// reading this tool's output through a pipe is not kept waiting by the program. Exits 1 when no
// window of the program shows within the time-out.
//   start_timer PROGRAM [ARGUMENTS...]
// The window manager lists the windows it manages in _NET_CLIENT_LIST on the root window; a
// window belongs to the program when its _NET_WM_PID is the program's process. The root's
// property changes wake this tool, and a short poll catches a window that is mapped after it
// is listed.
#include "../x11_timer.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int TimeoutMs = 30000;
constexpr int PollMs = 2;

// True when a window of `pid` is in the window manager's list and viewable.
bool mapped(xcb_connection_t *c, xcb_window_t root, xcb_atom_t clientList, xcb_atom_t wmPid,
            pid_t pid)
{
    xcb_get_property_reply_t *list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!list)
        return false;
    const auto *windows = static_cast<xcb_window_t *>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        xcb_get_property_reply_t *owner = xcb_get_property_reply(
            c, xcb_get_property(c, 0, windows[i], wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                          *static_cast<uint32_t *>(xcb_get_property_value(owner)) == uint32_t(pid);
        std::free(owner);
        if (!ours)
            continue;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr);
        found = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    std::free(list);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_timer PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "start_timer: no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = atom(c, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double started = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0)
        return 2;

    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (nowMs() - started < TimeoutMs) {
        poll(&fd, 1, PollMs);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c))
            std::free(event);
        if (mapped(c, root, clientList, wmPid, pid)) {
            std::printf("%d %.1f\n", int(pid), nowMs() - started);
            return 0;
        }
    }
    kill(pid, SIGTERM);
    std::fprintf(stderr, "start_timer: no window of %s within %d ms\n", argv[1], TimeoutMs);
    return 1;
}
