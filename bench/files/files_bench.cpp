// Times what the program does on the GUI thread with the files it reads, at and beyond their
// limits (none of it may hold the thread up for more than 50 ms):
//   state-clean      the settings, a task and the password file read as at start (small files)
//   state-100MB-Str0 the same with a 100 MB Tasks/Str0 (refused by its size)
//   state-100MB-cfg  the same with a 100 MB Config.cfg and a 100 MB Params1.cfg
//   tips-<kind>      a 1 MiB tips file read and split into tips: typical lines, one line of one
//                    word, one line of many words, a million empty lines (the program does this
//                    off the GUI thread)
//   tips-100MB       a 100 MB tips file (refused by its size)
//   dialog-<kind>    the tip dialog made with those tips, shown and painted (on the GUI thread)
// Each figure is the median of the runs, in milliseconds.
//   files_bench [RUNS]        default 9 runs
#include "bench/bench_timing.h"
#include "core/app_state.h"
#include "core/config.h"
#include "core/password.h"
#include "core/tasks.h"
#include "core/tips.h"
#include "dialogs/tip_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 HundredMB = 100 * 1000 * 1000;

void report(const char *name, const QList<double> &runs)
{
    std::printf("%-21s median %8.3f ms  (min %8.3f, max %8.3f)  goal < 50 ms\n", name, median(runs),
                *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("%s not written", qPrintable(path));
}

// A file of `size` bytes made without holding it in memory (sparse: reads as zeros).
void writeLargeFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("%s not written", qPrintable(path));
}

// A state folder with the settings, one task and a password line.
QString makeState(QTemporaryDir &dir)
{
    const QString app = dir.path() + QLatin1Char('/');
    QDir().mkpath(app + QStringLiteral("Tasks"));
    writeFile(app + QLatin1String(ConfigFileName), QByteArray(68, '\0'));
    Task task;
    task.TaskName = QStringLiteral("A task");
    if (!saveTasks({task}, app))
        qFatal("tasks not saved");
    writeFile(app + QLatin1String(PasswordFileName), QByteArray(166, '1') + "\r\n");
    return app;
}

QList<double> timeStart(const QString &app, int runs)
{
    QList<double> figures;
    for (int run = 0; run < runs; ++run) {
        AppState state;
        state.data.AppPath = app;
        TaskLoadReport leftOut;
        figures << timeMs([&] { loadSavedState(state, leftOut); });
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;

    QTemporaryDir clean, str, cfg;
    const QList<double> stateClean = timeStart(makeState(clean), runs);
    const QString strApp = makeState(str);
    writeLargeFile(strApp + QStringLiteral("Tasks/Str0"), HundredMB);
    const QList<double> stateStr = timeStart(strApp, runs);
    const QString cfgApp = makeState(cfg);
    writeLargeFile(cfgApp + QLatin1String(ConfigFileName), HundredMB);
    writeLargeFile(cfgApp + QLatin1String(PasswordFileName), HundredMB);
    const QList<double> stateCfg = timeStart(cfgApp, runs);

    QByteArray typical, one(TipsFileLimit, 'x'),
        words = QByteArray("T#").leftJustified(TipsFileLimit, ' '), empty(TipsFileLimit, '\n');
    for (qsizetype i = 2; i < words.size(); i += 6)
        words[i] = 'w'; // a word of one letter every six bytes
    while (typical.size() + 80 < TipsFileLimit)
        typical += "A title#The text of a tip, about as long as the tips the program ships.\r\n";
    QTemporaryDir tipsDir;
    const QString tipsPath = tipsDir.filePath(QLatin1String(TipsFileName));
    struct Kind {
        const char *read;
        const char *dialog;
        QByteArray bytes;
    };
    for (const Kind &kind : {Kind{"tips-lines", "dialog-lines", typical},
                             Kind{"tips-one-line", "dialog-one-line", one},
                             Kind{"tips-one-line-words", "dialog-one-line-words", words},
                             Kind{"tips-empty-lines", "dialog-empty-lines", empty}}) {
        writeFile(tipsPath, kind.bytes);
        QList<double> read, dialog;
        const QStringList tips = loadTips(tipsPath);
        for (int run = 0; run < runs; ++run) {
            read << timeMs([&] { loadTips(tipsPath); });
            dialog << timeMs([&] {
                Config config;
                TipDialog window(config, tips);
                window.show();
                window.repaint();
            });
        }
        report(kind.read, read);
        report(kind.dialog, dialog);
    }
    writeLargeFile(tipsPath, HundredMB);
    QList<double> tipsLarge;
    for (int run = 0; run < runs; ++run)
        tipsLarge << timeMs([&] { loadTips(tipsPath); });
    report("tips-100MB", tipsLarge);

    report("state-clean", stateClean);
    report("state-100MB-Str0", stateStr);
    report("state-100MB-cfg", stateCfg);
    return 0;
}
