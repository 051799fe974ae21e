#pragma once

#include <QApplication>
#include <QWidget>

#include <QList>

// Every open top-level window (shown or not) of class T or a class derived from it.
template <class T> QList<T *> findWindows()
{
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<T *>(w))
            found << window;
    }
    return found;
}

// The first of them, or nullptr when there is none.
template <class T> T *findWindow()
{
    return findWindows<T>().value(0, nullptr);
}
