#pragma once

#include "core/power.h"

#include <QString>

#include <functional>

// Asks systemd-logind for an interactive (never forced) power-off over the system bus. The
// answer comes later; a refusal or an unreachable bus is logged and handed to `onFailure`, so a
// shut-down reminder that could not switch the computer off does not fail in silence.
class LogindPower : public IPower
{
public:
    explicit LogindPower(std::function<void(const QString &)> onFailure = {})
        : m_onFailure(std::move(onFailure))
    {
    }
    void powerOff(const QString &taskName) override;

private:
    std::function<void(const QString &)> m_onFailure;
};
