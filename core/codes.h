#pragma once

#include <QtGlobal>

#include <optional>

// The numbers the settings and task files store as codes, as enums in code. The records keep the
// stored byte; these convert it where it is used, and say what a byte outside the table means.

// What the clock window shows (Config::ShowMode).
enum class ShowMode : quint8 { Clock = 0, Stopwatch = 1, Countdown = 2, None = 3 };

// A stored mode outside the table shows no clock window, as None does.
inline ShowMode showModeOf(ShowMode stored)
{
    return quint8(stored) <= quint8(ShowMode::None) ? stored : ShowMode::None;
}

// How often a task comes due (Task::Frequency).
enum class Frequency : quint8 {
    Once = 0,
    Hourly = 1,
    Daily = 2,
    Weekly = 3,
    Monthly = 4,
    Yearly = 5
};

// Nothing for a stored value outside the table: such a task never comes due.
inline std::optional<Frequency> frequencyOf(Frequency stored)
{
    if (quint8(stored) > quint8(Frequency::Yearly))
        return std::nullopt;
    return stored;
}

// What a due task does (Task::Action).
enum class TaskAction : quint8 { Message = 0, Run = 1, ShutDown = 2 };

// Nothing for a stored value outside the table: such a task does nothing when due.
inline std::optional<TaskAction> actionOf(TaskAction stored)
{
    if (quint8(stored) > quint8(TaskAction::ShutDown))
        return std::nullopt;
    return stored;
}

// What openDocument opens.
enum class DocumentKind : quint8 {
    Program = 0, // a run task's program or document
    Readme = 1,
    License = 2,
    Help = 3,
    HomePage = 4,
    Support = 5,
    Feedback = 6,
};

// The answer of a catalogue message box, as the box returns it: the button pressed, Cancel when
// the box was closed by its frame, None when nothing was shown.
enum class CatalogAnswer : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// A value that is none of the answers counts as None: nothing was answered.
inline CatalogAnswer catalogAnswerOf(int value)
{
    switch (value) {
    case int(CatalogAnswer::Ok):
    case int(CatalogAnswer::Cancel):
    case int(CatalogAnswer::Yes):
    case int(CatalogAnswer::No): return CatalogAnswer(value);
    default: return CatalogAnswer::None;
    }
}
