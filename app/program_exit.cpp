/*
 * Ends the program by closing the main window once an open setup window has gone; if that one
 * refuses to close, the ending is dropped or forced.
 */
#include "program_exit.h"

#include "setup/setup_window.h"
#include "ui/find_window.h"

#include <QWidget>

ProgramExit::ProgramExit(QWidget *mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {}

void ProgramExit::closeSetupThenProgram(bool whatever)
{
    // Once true it stays true: a later call with false cannot soften it.
    m_endWhatever = m_endWhatever || whatever;
    SetupWindow *setup = findWindow<SetupWindow>();
    if (!setup) {
        m_endPending = false;
        m_mainWindow->close();
        return;
    }
    m_endPending = true;
    connect(setup, &QObject::destroyed, this, &ProgramExit::finishEnding, Qt::UniqueConnection);
    connect(setup, &SetupWindow::closeRefused, this, &ProgramExit::setupStayedOpen,
            Qt::UniqueConnection);
    setup->close();
}

void ProgramExit::finishEnding()
{
    if (m_endPending)
        m_mainWindow->close();
}

void ProgramExit::setupStayedOpen()
{
    if (!m_endWhatever) {
        m_endPending = false;
        return;
    }
    // Its destroyed signal then leads to finishEnding, which closes the main window.
    if (SetupWindow *setup = findWindow<SetupWindow>())
        setup->deleteLater();
}
