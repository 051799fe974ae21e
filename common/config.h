#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>

class IAutostart;

// Where the program keeps its files.
struct TData {
    QString AppPath;     // folder of the writable state (settings, tasks, password), ends in '/'
    QString ShippedPath; // folder of the read-only documents shipped with the program, ends in '/'
    QString ExePath;     // absolute path of the running executable
};

// The settings record. "Config.cfg" is its exact 68-byte little-endian memory image, so the
// layout below must never change; reserved bytes are carried through unchanged. Booleans are
// single bytes (any non-zero byte reads as true), kept as uint8_t so odd values survive a save.
struct TConfig {
    int32_t ClockLeft = 0;
    int32_t ClockTop = 0;
    uint8_t ShowMode = 0; // 0 clock, 1 stopwatch, 2 countdown, 3 none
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

    friend bool operator==(const TConfig &, const TConfig &) = default;
};

static_assert(std::endian::native == std::endian::little,
              "stored records are little-endian memory images");
static_assert(sizeof(TConfig) == 68);
static_assert(offsetof(TConfig, ClockLeft) == 0 && offsetof(TConfig, ClockTop) == 4);
static_assert(offsetof(TConfig, ShowMode) == 8 && offsetof(TConfig, Autorun) == 9);
static_assert(offsetof(TConfig, ThemeIndex) == 12 && offsetof(TConfig, DeltaBrightness) == 16);
static_assert(offsetof(TConfig, DeltaHue) == 20 && offsetof(TConfig, TipIndex) == 24);
static_assert(offsetof(TConfig, ShowTips) == 28 && offsetof(TConfig, PointerStyle) == 32);
static_assert(offsetof(TConfig, HourAlarm) == 33 && offsetof(TConfig, HourSound) == 34);
static_assert(offsetof(TConfig, PointerSkin) == 35 && offsetof(TConfig, DigitalSkin) == 36);
static_assert(offsetof(TConfig, Hour24) == 37 && offsetof(TConfig, ShowDate) == 38);
static_assert(offsetof(TConfig, ShowSecond) == 39 && offsetof(TConfig, StopwatchSkin) == 40);
static_assert(offsetof(TConfig, Stopwatch2dp) == 41 && offsetof(TConfig, StopwatchAlarm) == 42);
static_assert(offsetof(TConfig, StopwatchAlarmMins) == 44);
static_assert(offsetof(TConfig, StopwatchSound) == 48 && offsetof(TConfig, CountdownSkin) == 52);
static_assert(offsetof(TConfig, CountdownAlarm) == 53);
static_assert(offsetof(TConfig, CountdownZeroOnly) == 54);
static_assert(offsetof(TConfig, CountdownAlarmMins) == 56);
static_assert(offsetof(TConfig, CountdownSound) == 60 && offsetof(TConfig, CountdownStart) == 64);

// The program's one settings record and its file locations; all zero / empty at start.
extern TConfig Config;
extern TData Data;

inline constexpr char ConfigFileName[] = "Config.cfg";

// The settings record from a file's bytes: up to 68 bytes are laid over `config`, so a short file
// leaves the rest as it was and bytes beyond the record are ignored.
void ConfigFromBytes(const QByteArray &bytes, TConfig &config);
// The 68 bytes written to the settings file.
QByteArray ConfigToBytes(const TConfig &config);

// Load: reads up to 68 bytes of AppPath + "Config.cfg" over `config`; a missing or short file
// leaves the rest as it was (false: nothing read). Save: brings the autostart entry in line with
// Autorun, then writes the 68 bytes atomically into the private state folder. A failed save
// leaves the old file whole, is logged, and returns false with which file and why in `error`; a
// refused autostart change does not stop the file from being written, but is reported too.
bool LoadSaveConfig(bool Load, TConfig &config, const TData &data, IAutostart &autostart,
                    QString *error = nullptr);

// The executable's folder when the user owns it, nobody else may write it and the user can; else
// the per-user data folder <dataHome>/chronelle (made on the first save), which must be private
// as well. Empty, with the reason in `problem`, when the data folder cannot be trusted.
QString ResolveAppPath(const QString &exeDir, const QString &dataHome, QString *problem);
// The folder holding the shipped documents: beside the executable, or <prefix>/share/chronelle.
QString ResolveShippedPath(const QString &exeDir);
// Fills Data from the running executable and the environment. When no state folder can be
// trusted, AppPath is empty (nothing is read or saved) and `stateProblem` says why.
TData MakeAppData(QString *stateProblem = nullptr);
