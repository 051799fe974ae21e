#pragma once

#include "core/tasks.h"

#include <QDialog>

#include <functional>
#include <memory>

class IMessageSink;
class ISoundPlayer;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Ui {
class TaskEditor;
}

// The dialog in which the user edits one reminder task: name, date, time, frequency and
// action, and the settings of the action. The message, run and shut-down settings lie on one
// rectangle and only the action's own group is in front; "Set message" brings the message group
// over the run or shut-down group, and a button named after the action brings it back. The
// editor checks nothing and writes no file: OK builds the task from the controls (keeping its
// Enabled flag, which no control edits), Cancel leaves it as it was given.
class TaskEditor : public QDialog
{
    Q_OBJECT
public:
    // The browse button's dialog: opens over `parent` and returns at once; `chosen` receives the
    // full path of an existing file when the user picks one (nothing when cancelled).
    using FileChooser = std::function<void(QWidget *parent, const QString &caption,
                                           const std::function<void(const QString &path)> &chosen)>;

    static constexpr int NameLimit = 1024; // characters
    static constexpr int FileNameLimit = 4096;
    static constexpr int TitleLimit = 20;
    static constexpr int TextLimit = 200;

    TaskEditor(ISoundPlayer &sound, IMessageSink &messages, QWidget *parent = nullptr);
    ~TaskEditor() override;

    // The task to edit; its fields go into the controls when the dialog is first shown.
    void setTask(const Task &task);
    // The task as given, or as OK built it.
    const Task &task() const { return m_task; }
    // Replaces the standard open-file dialog (tests answer it in code).
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUpControls();
    void fillLists();
    void connectControls();
    void loadTask();
    Task taskFromControls() const;

    // The date: choosing a month rebuilds the day list (and starts it at the 1st), choosing a
    // year does so under February; the weekday follows every choice.
    void fillDays(int count);
    void chooseMonth();
    void chooseYear();
    void showWeekday();

    void chooseAction(int action);
    void updatePreview();
    void bringToFront(QWidget *group);

    // A sound that is switched on or off and played with a button of its own.
    struct SoundControls {
        QCheckBox *check;
        QComboBox *list;
        QAbstractButton *play;
    };
    // The run and the shut-down groups work alike: a sound, and a message shown some minutes in
    // advance whose title and text are set in the message group.
    struct AdvanceControls {
        QAbstractButton *action; // the action's own button, whose caption the way back shows
        SoundControls sound;
        QCheckBox *messageCheck;
        QAbstractButton *messageButton;
        QSpinBox *leadSpin;
        QLabel *leadLabel;
    };

    void connectSound(const SoundControls &sound);
    static void switchSound(const SoundControls &sound, bool on);
    void playChosenSound(const SoundControls &sound);
    void connectAdvance(const AdvanceControls &advance);
    void switchAdvanceMessage(const AdvanceControls &advance, bool on);
    void setAdvanceMessage(const AdvanceControls &advance);

    // The message group's own controls.
    void switchCloseAfter(bool on);
    void showChosenIcon();
    void goBackFromMessage();
    void browseForFile();
    static void openFileDialog(QWidget *parent, const QString &caption,
                               const std::function<void(const QString &)> &chosen);
    void showPreview();

    void limitLength(QLineEdit *edit, int limit);

    std::unique_ptr<Ui::TaskEditor> ui;
    ISoundPlayer &m_sound;
    IMessageSink &m_messages;
    QButtonGroup *m_frequencies;
    QButtonGroup *m_actions;
    SoundControls m_messageSound{};
    AdvanceControls m_run{};
    AdvanceControls m_shutDown{};
    FileChooser m_chooseFile;
    Task m_task;
    bool m_loaded = false;
};
