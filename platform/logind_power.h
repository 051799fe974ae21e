#pragma once

#include "core/power.h"

#include <QDBusConnection>
#include <QString>

#include <functional>

// Asks systemd-logind for an interactive (never forced) power-off over the system bus. The
// answer comes later; a refusal or an unreachable bus is logged and handed to `onFailure`, so a
// shut-down reminder that could not switch the computer off does not fail in silence.
// Whether a power-off is possible at all is asked beforehand (logind's CanPowerOff): connecting
// to the bus and the call run on a worker thread, so a slow or missing bus never holds up the
// windows.
class LogindPower : public IPower
{
public:
    using Connect = std::function<QDBusConnection()>;

    // `connect` gives the bus to ask (on any thread); the system bus by default.
    explicit LogindPower(std::function<void(const QString &)> onFailure = {}, Connect connect = {})
        : m_onFailure(std::move(onFailure)), m_connect(std::move(connect))
    {
    }
    void powerOff(const QString &taskName) override;
    void checkPowerOff(QObject *context, Answered answered) override;

    // How long CanPowerOff may take before the answer is given up as unknown.
    static constexpr int CheckTimeoutMs = 5000;

private:
    std::function<void(const QString &)> m_onFailure;
    Connect m_connect;
};
