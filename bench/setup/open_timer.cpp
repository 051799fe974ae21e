// Times how long a running program takes to show a window after an action: runs COMMAND (for
// example the second click of an xdotool double click on the program's tray icon), and from the
// moment the command is started (so the figure includes starting it: an upper bound) waits until
// a window of process PID named TITLE is managed by the window manager, viewable and
// painted: the pixel at its centre is no longer black (the bench's desktop is black, and every
// theme fills the window with a light or coloured page). Prints "MILLISECONDS WINDOW".
//   open_timer PID TITLE COMMAND [ARGUMENTS...]
#include "../x11_timer.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int TimeoutMs = 10000;
constexpr int PollMs = 1;

std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 256), nullptr);
    std::string value;
    if (reply)
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// The viewable managed window of `pid` named `title`, or 0.
xcb_window_t find(xcb_connection_t *c, xcb_window_t root, pid_t pid, const std::string &title)
{
    static const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    static const xcb_atom_t wmPid = atom(c, "_NET_WM_PID");
    static const xcb_atom_t wmName = atom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_get_property_reply_t *list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!list)
        return 0;
    const auto *windows = static_cast<xcb_window_t *>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
    xcb_window_t found = 0;
    for (int i = 0; i < count && !found; ++i) {
        const std::string owner = property(c, windows[i], wmPid, XCB_ATOM_CARDINAL);
        if (owner.size() != 4 || *reinterpret_cast<const uint32_t *>(owner.data()) != uint32_t(pid))
            continue;
        if (property(c, windows[i], wmName, utf8) != title)
            continue;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            found = windows[i];
        std::free(attributes);
    }
    std::free(list);
    return found;
}

// True when the pixel at the centre of `window` is not black.
bool painted(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return false;
    const int16_t x = int16_t(geometry->width / 2);
    const int16_t y = int16_t(geometry->height / 2);
    std::free(geometry);
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u), nullptr);
    if (!image)
        return false;
    const uint8_t *data = xcb_get_image_data(image);
    const bool lit = xcb_get_image_data_length(image) >= 3 && (data[0] | data[1] | data[2]) != 0;
    std::free(image);
    return lit;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: open_timer PID TITLE COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t pid = pid_t(std::atoi(argv[1]));
    const std::string title = argv[2];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "open_timer: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double started = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    if (child < 0)
        return 2;
    bool running = true;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (nowMs() - started < TimeoutMs) {
        int status = 0;
        if (running && waitpid(child, &status, WNOHANG) == child) {
            running = false;
            if (status != 0) {
                std::fprintf(stderr, "open_timer: %s failed\n", argv[3]);
                return 2;
            }
        }
        poll(&fd, 1, PollMs);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c))
            std::free(event);
        const xcb_window_t window = find(c, root, pid, title);
        if (window && painted(c, window)) {
            std::printf("%.1f 0x%x\n", nowMs() - started, window);
            return 0;
        }
    }
    std::fprintf(stderr, "open_timer: no window \"%s\" of %d within %d ms\n", title.c_str(),
                 int(pid), TimeoutMs);
    return 1;
}
