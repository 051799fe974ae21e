#pragma once

#include "core/power.h"

// Asks systemd-logind for an interactive (never forced) power-off over the system bus.
class LogindPower : public IPower
{
public:
    void powerOff() override;
};
