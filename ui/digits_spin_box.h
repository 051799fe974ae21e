#pragma once

#include <QSpinBox>

// A spin box that shows its value with at least `digits` digits, padded with zeros ("07"): the
// parts of a time of day or of a countdown's starting time. Two digits unless told otherwise.
class DigitsSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    int digits() const { return m_digits; }
    void setDigits(int digits);

protected:
    QString textFromValue(int value) const override;

private:
    int m_digits = 2;
};
