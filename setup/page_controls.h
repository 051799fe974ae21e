#pragma once

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>

// What the Clock and Other tools pages share when they show and store settings.

// Selects entry `index` of a table-filled list; an index beyond the table selects the last entry.
inline void selectEntry(QComboBox *combo, int index)
{
    combo->setCurrentIndex(std::min(index, combo->count() - 1));
}

// A check box's or radio button's state as a stored flag byte.
inline quint8 flag(const QAbstractButton *button)
{
    return button->isChecked() ? 1 : 0;
}
