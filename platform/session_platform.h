#pragma once

#include <QByteArray>
#include <functional>

// The Qt platform plugin the program asks for before its application object exists. A
// frameless, always-on-top clock at fixed coordinates, kept out of the taskbar, is only possible
// on X11, so on a Wayland session the program runs through XWayland ("xcb") when the session
// offers it (DISPLAY is set). A platform the user chose (QT_QPA_PLATFORM) is kept. Empty: let Qt
// choose.
QByteArray preferredQtPlatform(const std::function<QByteArray(const char *)> &environment);

// Whether a window of the program could be shown at all: an X display or a Wayland session to
// show it on, or a platform the user chose that needs neither (QT_QPA_PLATFORM=offscreen, vnc,
// ...). Without one, Qt's platform plugin would end the program as it starts.
bool hasDisplay(const std::function<QByteArray(const char *)> &environment);
