#pragma once

#include "core/inhibitors.h"

#include <QDBusConnection>

#include <functional>

// Lists systemd-logind's inhibitors (org.freedesktop.login1.Manager.ListInhibitors on the system
// bus). Connecting to the bus and the call itself run on a worker thread, so a slow or missing bus
// never holds up the windows; no bus, an error or an answer of the wrong shape gives no
// inhibitors (and is logged).
class LogindInhibitors : public IInhibitorList
{
public:
    using Connect = std::function<QDBusConnection()>;

    // `connect` gives the bus to ask, on the worker thread; the system bus by default.
    explicit LogindInhibitors(Connect connect = {});
    void readInhibitors(QObject *context, Listed listed) override;

    // How long the call may take before the list is given up.
    static constexpr int TimeoutMs = 5000;

private:
    Connect m_connect;
};
