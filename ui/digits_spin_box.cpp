#include "digits_spin_box.h"

#include <algorithm>

void DigitsSpinBox::setDigits(int digits)
{
    m_digits = std::max(1, digits);
    // Re-shows the value in the new form (setting the special text redraws the edit).
    setSpecialValueText(specialValueText());
    update();
}

QString DigitsSpinBox::textFromValue(int value) const
{
    return QStringLiteral("%1").arg(value, m_digits, 10, QLatin1Char('0'));
}
