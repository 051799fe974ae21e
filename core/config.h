#pragma once

#include "core/codes.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>

class IAutostart;

// Where the program keeps its files.
struct AppPaths {
    QString AppPath;     // folder of the writable state (settings, tasks, password), ends in '/'
    QString ShippedPath; // folder of the read-only documents shipped with the program, ends in '/'
    QString ExePath;     // absolute path of the running executable
};

// The settings record. "Config.cfg" is its exact 68-byte little-endian memory image, so the
// layout below must never change; reserved bytes are carried through unchanged. Booleans are
// single bytes (any non-zero byte reads as true), kept as uint8_t so odd values survive a save.
struct Config {
    int32_t ClockLeft = 0;
    int32_t ClockTop = 0;
    // One byte; a value outside the table is kept as read, and shows no window (showModeOf).
    ::ShowMode ShowMode = ::ShowMode::Clock;
    uint8_t Autorun = 0;
    uint8_t Reserved10[2] = {};
    uint8_t ThemeIndex = 0;
    uint8_t Reserved13[3] = {};
    int32_t DeltaBrightness = 0;
    int32_t DeltaHue = 0;
    int32_t TipIndex = 0;
    uint8_t ShowTips = 0;
    uint8_t Reserved29[3] = {};
    uint8_t PointerStyle = 0;
    uint8_t HourAlarm = 0;
    uint8_t HourSound = 0;
    uint8_t PointerSkin = 0;
    uint8_t DigitalSkin = 0;
    uint8_t Hour24 = 0;
    uint8_t ShowDate = 0;
    uint8_t ShowSecond = 0;
    uint8_t StopwatchSkin = 0;
    uint8_t Stopwatch2dp = 0;
    uint8_t StopwatchAlarm = 0;
    uint8_t Reserved43 = 0;
    int32_t StopwatchAlarmMins = 0;
    uint8_t StopwatchSound = 0;
    uint8_t Reserved49[3] = {};
    uint8_t CountdownSkin = 0;
    uint8_t CountdownAlarm = 0;
    uint8_t CountdownZeroOnly = 0;
    uint8_t Reserved55 = 0;
    int32_t CountdownAlarmMins = 0;
    uint8_t CountdownSound = 0;
    uint8_t Reserved61[3] = {};
    int32_t CountdownStart = 0;

    friend bool operator==(const Config &, const Config &) = default;
};

static_assert(std::endian::native == std::endian::little,
              "stored records are little-endian memory images");
static_assert(sizeof(Config) == 68);
static_assert(offsetof(Config, ClockLeft) == 0 && offsetof(Config, ClockTop) == 4);
static_assert(offsetof(Config, ShowMode) == 8 && offsetof(Config, Autorun) == 9);
static_assert(offsetof(Config, ThemeIndex) == 12 && offsetof(Config, DeltaBrightness) == 16);
static_assert(offsetof(Config, DeltaHue) == 20 && offsetof(Config, TipIndex) == 24);
static_assert(offsetof(Config, ShowTips) == 28 && offsetof(Config, PointerStyle) == 32);
static_assert(offsetof(Config, HourAlarm) == 33 && offsetof(Config, HourSound) == 34);
static_assert(offsetof(Config, PointerSkin) == 35 && offsetof(Config, DigitalSkin) == 36);
static_assert(offsetof(Config, Hour24) == 37 && offsetof(Config, ShowDate) == 38);
static_assert(offsetof(Config, ShowSecond) == 39 && offsetof(Config, StopwatchSkin) == 40);
static_assert(offsetof(Config, Stopwatch2dp) == 41 && offsetof(Config, StopwatchAlarm) == 42);
static_assert(offsetof(Config, StopwatchAlarmMins) == 44);
static_assert(offsetof(Config, StopwatchSound) == 48 && offsetof(Config, CountdownSkin) == 52);
static_assert(offsetof(Config, CountdownAlarm) == 53);
static_assert(offsetof(Config, CountdownZeroOnly) == 54);
static_assert(offsetof(Config, CountdownAlarmMins) == 56);
static_assert(offsetof(Config, CountdownSound) == 60 && offsetof(Config, CountdownStart) == 64);

inline constexpr char ConfigFileName[] = "Config.cfg";
// A settings file larger than this is not read: it holds 68 bytes.
inline constexpr qint64 ConfigFileLimit = 4 * 1024;

// The settings record from a file's bytes: up to 68 bytes are laid over `config`, so a short file
// leaves the rest as it was and bytes beyond the record are ignored.
void configFromBytes(const QByteArray &bytes, Config &config);
// The 68 bytes written to the settings file.
QByteArray configToBytes(const Config &config);

// Reads up to 68 bytes of AppPath + "Config.cfg" over `config`; a missing or short file leaves
// the rest as it was (a short or long file is logged). False when nothing was read; `error` then
// says which file and why for the user (a file larger than ConfigFileLimit, a folder, an
// unreadable file, no state folder), and stays empty for a missing file: a first start has none.
[[nodiscard]] bool loadConfig(Config &config, const AppPaths &paths, QString *error = nullptr);
// Brings the autostart entry in line with Autorun, then writes the 68 bytes atomically into the
// private state folder. A failed save leaves the old file whole, is logged, and returns false
// with which file and why in `error`; a refused autostart change does not stop the file from
// being written, but is reported too.
[[nodiscard]] bool saveConfig(const Config &config, const AppPaths &paths, IAutostart &autostart,
                              QString *error = nullptr);

// The executable's folder when the user owns it, nobody else may write it and the user can, and
// it is not an installed copy's (whose documents are in <prefix>/share/chronelle); else the
// per-user data folder <dataHome>/chronelle (made on the first save), which must be private as
// well. Empty, with the reason in `problem`, when the data folder cannot be trusted.
QString resolveAppPath(const QString &exeDir, const QString &dataHome, QString *problem);
// The folder holding the shipped documents: beside the executable when they are there and the
// folder is trusted (isTrustedFolder for code), else <prefix>/share/chronelle. A refused folder
// is logged.
QString resolveShippedPath(const QString &exeDir);
// Fills Data from the running executable and the environment. When no state folder can be
// trusted, AppPath is empty (nothing is read or saved) and `stateProblem` says why.
AppPaths makeAppPaths(QString *stateProblem = nullptr);
