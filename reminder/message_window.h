#pragma once

#include "core/services.h"
#include "core/snoozes.h"

#include <QString>
#include <QWidget>

#include <memory>

class QMenu;
class QTimer;

namespace Ui {
class MessageWindow;
}

// The small window a reminder pops up: title, text, a 32 x 32 icon, an optional sound and an
// optional automatic close. It stays above other windows without taking the focus, carries its
// own taskbar entry, and deletes itself however it is closed. Any number may be open at once.
// The window keeps its size: a text longer than its area scrolls (by the wheel, the scroll bar,
// the arrow, page, Home and End keys), and a title too wide for its line ends in an ellipsis,
// the whole of it being the title's tool tip and accessible name.
// The values are handed over before the window is shown and read once, on the first show, or
// again when asked (showValuesAgain).
// Given a snoozer, the window offers to put the reminder off: its Snooze button repeats the
// remembered choice, and its menu offers them all; once snoozed, the window closes. Without one
// (the task editor's preview) there is no Snooze button.
class MessageWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MessageWindow(const Services &services, QWidget *parent = nullptr);
    ~MessageWindow() override;

    void setTitle(const QString &title) { m_title = title; }
    void setText(const QString &text) { m_text = text; }
    void setIconIndex(quint8 icon) { m_iconIndex = icon; }
    void setSoundIndex(quint8 sound) { m_soundIndex = sound; }
    void setSoundOn(bool soundOn) { m_soundOn = soundOn; }
    void setCloseSeconds(qint32 closeSecs) { m_closeSecs = closeSecs; }
    void setSnoozer(ISnoozer *snoozer);
    // Shows the values handed over since the first show as that show did: the sound plays and
    // the close delay starts again, the text from its top. Before the first show, nothing: the
    // show reads them.
    void showValuesAgain();

    void closeWindow();
    void closeOnTimer();
    // Snoozes the reminder for the remembered choice, or for `choice`; the window closes when it
    // was kept (when not, the snoozer has told why and the window stays).
    void snoozeAgain();
    void snoozeFor(SnoozeChoice choice);
    QMenu *snoozeMenu() const { return m_snoozeMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpWindow();
    void updateTextFocus();
    void showContents();
    void showSnoozeChoice();
    void markSnoozeChoice();

    std::unique_ptr<Ui::MessageWindow> ui;
    Services m_services;
    QTimer *m_closeTimer;
    QMenu *m_snoozeMenu;
    ISnoozer *m_snoozer = nullptr;
    bool m_shown = false;

    bool m_soundOn = false;
    qint32 m_closeSecs = 0;
    QString m_text;
    QString m_title;
    quint8 m_iconIndex = 0;
    quint8 m_soundIndex = 0;
};
