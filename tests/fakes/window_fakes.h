#pragma once

// Stand-ins for what a window asks of other windows: the numbered questions, the small dialogs
// and the task editor, answered in code. For the window tests, which link the window layers.

#ifdef CHRONELLE_WINDOW_FREE_TEST
#error "a window-free test includes the window fakes: include fakes/core_fakes.h"
#endif

#include "fakes/core_fakes.h"
#include "ui/dialog_launcher.h"
#include "ui/prompter.h"
#include "ui/task_editing.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers catalogue questions as the test says, and remembers the numbers of those asked: the
// queued replies first, then `answer` for every further question. With `holdAnswers` set a
// question stays open until the test answers it with answerPending.
class FakePrompter : public IPrompter
{
public:
    void ask(CatalogId id, QWidget * = nullptr, Answered answered = {},
             const QString &detail = {}) override
    {
        asked << int(id);
        details << detail;
        if (holdAnswers) {
            pending << answered;
            return;
        }
        const CatalogAnswer given = replies.isEmpty() ? answer : replies.takeFirst();
        if (answered)
            answered(given);
    }
    // Answers the oldest question still open.
    void answerPending(CatalogAnswer given)
    {
        const Answered answered = pending.takeFirst();
        if (answered)
            answered(given);
    }
    QList<int> asked;
    QStringList details; // what each question showed under its text
    QList<CatalogAnswer> replies;
    CatalogAnswer answer = CatalogAnswer::Ok;
    bool holdAnswers = false;
    QList<Answered> pending;
};

// Records which dialogs were asked for. The password question answers `passwordAnswer` and the
// tip closes at once, unless `holdDialogs` is set: then both stay open until the test finishes
// them with answerPassword and closeTip.
class RecordingDialogs : public IDialogLauncher
{
public:
    void showThemes(QWidget *parent) override { record(QStringLiteral("themes"), parent); }
    void showTipOfDay(QWidget *parent, Closed closed = {}) override
    {
        record(QStringLiteral("tip"), parent);
        if (holdDialogs)
            tipsOpen << closed;
        else if (closed)
            closed();
    }
    void showAbout(QWidget *parent) override { record(QStringLiteral("about"), parent); }
    void askPassword(bool changeMode, QWidget *parent, Answered answered = {}) override
    {
        record(changeMode ? QStringLiteral("password change") : QStringLiteral("password"), parent);
        if (holdDialogs)
            passwordsOpen << answered;
        else if (answered)
            answered(passwordAnswer);
    }
    void answerPassword(bool given)
    {
        const Answered answered = passwordsOpen.takeFirst();
        if (answered)
            answered(given);
    }
    void closeTip()
    {
        const Closed closed = tipsOpen.takeFirst();
        if (closed)
            closed();
    }
    void record(const QString &dialog, QWidget *parent)
    {
        opened << dialog;
        parents << parent;
    }
    QStringList opened;
    QList<QWidget *> parents; // the window each dialog opened over
    bool passwordAnswer = true;
    bool holdDialogs = false;
    QList<Answered> passwordsOpen;
    QList<Closed> tipsOpen;
};

// The task editor answered in code: `edit` changes the task and returns OK (true) or Cancel.
// Without it every edit is cancelled.
class ScriptedTaskEditor : public ITaskEditor
{
public:
    void editTask(const Task &task, QWidget *, Accepted accepted) override
    {
        ++calls;
        Task edited = task;
        if (edit && edit(edited) && accepted)
            accepted(edited);
    }
    std::function<bool(Task &)> edit;
    int calls = 0;
};
