#pragma once

#include "ui/digits_spin_box.h"

// A spin box for the Other tools page's minutes and starting time. Every step the user asks for
// (arrow, key, wheel) is reported by stepped(), even one that the limit swallows.
class StepSpinBox : public DigitsSpinBox
{
    Q_OBJECT
public:
    using DigitsSpinBox::DigitsSpinBox;

    void stepBy(int steps) override;

signals:
    void stepped();

protected:
    // Both directions stay open at the limits, so that a click there still reaches stepBy.
    StepEnabled stepEnabled() const override;
};
