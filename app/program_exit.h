#pragma once

#include <QObject>

class QWidget;

// How the program ends. An open setup window asks its save question first (without waiting);
// the program ends when the window has gone. When the user wanted the changes saved and that
// failed, the window stays open with them, and so does the program after "Exit": ending then
// would lose them. The session ending or a signal ends it all the same.
class ProgramExit : public QObject
{
    Q_OBJECT
public:
    // Closing `mainWindow` ends the program (it writes the settings as it closes).
    explicit ProgramExit(QWidget *mainWindow);

    // Closes an open setup window (which may ask to save), then the program. `whatever`: the
    // program ends even when the setup window stays open because its save failed.
    void closeSetupThenProgram(bool whatever);

private:
    void finishEnding();
    void setupStayedOpen();

    QWidget *m_mainWindow;
    bool m_endPending = false;  // the program ends once the setup window has gone
    bool m_endWhatever = false; // ... even when its save fails
};
