#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The requests that a later copy of the program hands to the running copy over the socket of the
// single-instance lock, and the running copy's answers.
//
// Both travel in one frame each, an 8-byte header followed by a payload:
//   bytes 0-2  "CHR"
//   byte  3    the format version, 1
//   bytes 4-7  the payload's length in bytes, unsigned, big-endian, at most MaxPayload
//   payload    UTF-8 text of lines "key=value", each ending in LF. In a value a backslash starts
//              an escape: "\\" is a backslash, "\n" a line feed; no other escape exists.
// A request's first line is "request=<kind>" with kind started, countdown, stopwatch, remind,
// list or setup; its other keys (each at most once, none unknown):
//   countdown  seconds=<1..CountdownMaxSeconds, decimal digits>
//   remind     title=<one line>, due=<local minute, yyyy-MM-ddTHH:mm>, and optionally
//              text=<text, may hold line feeds> and sound=on|off|default (default when absent)
// An answer's first line is "answer=ok" or "answer=error", followed by any number of
// "line=<text>" lines: the answer's text, or why the request was refused.
//
// Whatever arrives over the socket is untrusted: every size is checked before anything is
// allocated by it, every field is checked, and a frame that breaks any rule is refused with a
// reason, never half taken.
namespace CommandFrame {
inline constexpr char Magic[] = "CHR";
inline constexpr quint8 Version = 1;
inline constexpr int HeaderSize = 8;
inline constexpr int MaxPayload = 64 * 1024;
} // namespace CommandFrame

// The longest countdown: the setup window's 24:59:59.
inline constexpr qint32 CountdownMaxSeconds = 24 * 3600 + 59 * 60 + 59;
// A reminder's title and text, in characters.
inline constexpr int RemindTitleMax = 1024;
inline constexpr int RemindTextMax = 16 * 1024;

enum class ReminderSound : quint8 { Default, On, Off };

struct Request {
    enum class Kind : quint8 { Started, Countdown, Stopwatch, Remind, List, Setup };
    Kind kind = Kind::Started;
    qint32 seconds = 0; // Countdown
    // Remind: the due minute is local time, seconds zero.
    QString title;
    QString text;
    QDateTime due;
    ReminderSound sound = ReminderSound::Default;

    static Request of(Kind kind)
    {
        Request request;
        request.kind = kind;
        return request;
    }
    static Request countdownOf(qint32 seconds)
    {
        Request request = of(Kind::Countdown);
        request.seconds = seconds;
        return request;
    }
    friend bool operator==(const Request &, const Request &) = default;
};

struct Answer {
    bool ok = false;
    QStringList lines;

    static Answer success(QStringList lines = {}) { return {true, std::move(lines)}; }
    static Answer failure(const QString &why) { return {false, {why}}; }
    friend bool operator==(const Answer &, const Answer &) = default;
};

// The state of a frame being received.
struct FrameRead {
    enum class Status {
        Incomplete, // more bytes are needed
        Complete,   // `payload` holds it
        Invalid,    // `error` says why; no further byte can make it valid
    };
    Status status = Status::Incomplete;
    QByteArray payload;
    QString error;
};

// Looks at the bytes received so far. The header is checked as soon as it is there, so a bad
// version or an oversized length is refused before its payload is waited for. Bytes beyond the
// frame make it invalid: one frame goes each way per connection.
FrameRead readFrame(QByteArrayView received);
QByteArray frame(const QByteArray &payload);

QByteArray encodeRequest(const Request &request);
QByteArray encodeAnswer(const Answer &answer);
// The answer's whole frame, within MaxPayload: lines that do not fit are left out, and a last
// line says how many.
QByteArray answerFrame(const Answer &answer);
// From a complete frame's payload; empty with `error` set when any rule is broken.
std::optional<Request> decodeRequest(QByteArrayView payload, QString *error);
std::optional<Answer> decodeAnswer(QByteArrayView payload, QString *error);

// A title is one line of 1..RemindTitleMax characters with no control characters; a text at most
// RemindTextMax characters whose only control characters are line feeds and tabs. Empty when
// valid, else why not.
QString checkRemindTitle(const QString &title);
QString checkRemindText(const QString &text);

// What the running copy does for each request. The main window implements it; tests use fakes.
class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;
    // A plain start of a later copy: the running copy says that it runs.
    virtual Answer anotherCopyStarted() = 0;
    // The clock window shows a countdown of `seconds` and starts it.
    virtual Answer startCountdown(qint32 seconds) = 0;
    // The clock window shows the stopwatch and starts it.
    virtual Answer startStopwatch() = 0;
    // A one-off reminder at `request.due`.
    virtual Answer remind(const Request &request) = 0;
    // One line per pending reminder and task, tab-separated.
    virtual Answer list() = 0;
    // The setup window, as the tray menu's "Setup Program" opens it (with the password asked
    // first, when one is set): the way in where the desktop has no notification area.
    virtual Answer openSetupWindow() = 0;
};

// Hands the request to the target's operation for its kind.
Answer carryOut(ICommandTarget &target, const Request &request);
