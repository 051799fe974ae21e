#pragma once

#include <QString>

struct Services;
struct TConfig;

// The launchers through which every window but the main window is opened. Each knows how its
// window is shown (modal or not), how many may be open at once, and who frees it.

// A message window: modeless, any number at once; the window frees itself when closed.
void ShowMessageWindow(const Services &services, const QString &Title, const QString &Text,
                       quint8 Icon, quint8 Sound, bool SoundOn, qint32 CloseSecs);

// Closes an open clock window (it frees itself), then, when Show is set, opens a new one built
// from `config`, which the window keeps using (it writes its position there when dragged).
void ShowClockWindow(const Services &services, TConfig &config, bool Show);
