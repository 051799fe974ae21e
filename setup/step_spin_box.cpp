/*
 * Signals a step after the base class has handled it, so listeners read the resulting value.
 */
#include "step_spin_box.h"

void StepSpinBox::stepBy(int steps)
{
    DigitsSpinBox::stepBy(steps);
    emit stepped();
}

QAbstractSpinBox::StepEnabled StepSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}
