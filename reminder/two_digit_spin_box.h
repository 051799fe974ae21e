#pragma once

#include <QSpinBox>

// A spin box that always shows two digits ("07", "00", "23"): the task editor's hours and minutes.
class TwoDigitSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};
