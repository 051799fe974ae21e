#pragma once

#include <QByteArray>
#include <functional>

// The Qt platform plugin the program asks for before its application object exists. A
// frameless, always-on-top clock at fixed coordinates, kept out of the taskbar, is only possible
// on X11, so on a Wayland session the program runs through XWayland ("xcb") when the session
// offers it (DISPLAY is set). A platform the user chose (QT_QPA_PLATFORM) is kept. Empty: let Qt
// choose.
QByteArray preferredQtPlatform(const std::function<QByteArray(const char *)> &environment);
