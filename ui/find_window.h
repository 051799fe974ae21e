#pragma once

#include <QApplication>
#include <QWidget>

// The first open top-level window (shown or not) of class T or a class derived from it, or
// nullptr when there is none.
template <class T> T *findWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<T *>(w))
            return form;
    }
    return nullptr;
}
