/*
 * Converts requests and answers to bytes and back, and hands a decoded request to the target that
 * performs it. A message is a UTF-8 payload of key=value lines, the first naming its kind, inside
 * a frame of magic bytes, version and length. A request goes through encodeRequest and frame, then
 * on the receiving side through readFrame, decodeRequest and carryOut; the answer returns through
 * answerFrame, readFrame and decodeAnswer. Decoding is strict: unknown, repeated or malformed
 * fields refuse the whole message with an error text. No state is kept between calls.
 */
#include "command_protocol.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

namespace {

// Local time to the minute, with no seconds and no zone, so the reader takes it in its own local
// time.
constexpr char DueFormat[] = "yyyy-MM-dd'T'HH:mm";
// The length of the written value, such as 2030-01-31T16:30; the quotes around T in the format do
// not count.
constexpr int DueLength = 16;

struct KindName {
    Request::Kind kind;
    const char *name;
};
// Read in both directions, by encodeRequest and decodeRequest. A kind without an entry would be
// sent without its "request" line and refused by the decoder, so a new kind needs a row here and a
// larger array size.
constexpr std::array<KindName, 6> KindNames{{
    {Request::Kind::Started, "started"},
    {Request::Kind::Countdown, "countdown"},
    {Request::Kind::Stopwatch, "stopwatch"},
    {Request::Kind::Remind, "remind"},
    {Request::Kind::List, "list"},
    {Request::Kind::Setup, "setup"},
}};

struct SoundName {
    ReminderSound sound;
    const char *name;
};
constexpr std::array<SoundName, 3> SoundNames{{
    {ReminderSound::Default, "default"},
    {ReminderSound::On, "on"},
    {ReminderSound::Off, "off"},
}};

// The caller must supply four readable bytes. They are read as unsigned because a plain char may
// be signed, and a byte from 0x80 up would then spread its sign over the higher bits. Example: 00
// 00 01 02 gives 256 + 2 = 258.
quint32 bigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// Keeps a value on one line, since a line feed ends a field. The backslash is doubled so that a
// typed backslash followed by n stays distinct from an escaped line feed. An equals sign needs no
// escape, because fieldsOf splits at the first one in the line.
QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

// Undoes escaped(); empty when the value holds an escape that escaped() never writes.
std::optional<QString> unescaped(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps on to the character after the backslash; a backslash at the very end has none and
        // is refused.
        if (++i == value.size())
            return std::nullopt;
        if (value[i] == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (value[i] == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else
            return std::nullopt;
    }
    return out;
}

// Builds a payload in the order of the add() calls, so the field naming the kind must be added
// first. Keys are written unescaped and must hold no equals sign or line feed.
class Writer
{
public:
    void add(const char *key, const QString &value)
    {
        m_text += QLatin1String(key) + QLatin1Char('=') + escaped(value) + QLatin1Char('\n');
    }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

// The payload's lines as key/value pairs, in order.
struct Field {
    // Taken as it stands in the line; only the value is unescaped.
    QString key;
    QString value;
};

std::optional<QList<Field>> fieldsOf(QByteArrayView payload, QString *error)
{
    // Checked here as well as in readFrame, because the decoders accept a payload from whatever
    // source.
    if (payload.size() > CommandFrame::MaxPayload) {
        *error = QStringLiteral("the message is too long");
        return std::nullopt;
    }
    // Stateless makes a character cut off at the end of the payload an error, instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily. Storing the result as a QString runs the conversion, so hasError()
    // has to come after this line.
    const QString text = utf8.decode(payload);
    if (utf8.hasError()) {
        *error = QStringLiteral("the message is not UTF-8 text");
        return std::nullopt;
    }
    // The loop below depends on the closing line feed: without it indexOf would give -1 for the
    // last line, and start would go back to 0 without end.
    if (text.isEmpty() || !text.endsWith(QLatin1Char('\n'))) {
        *error = QStringLiteral("the message does not end with a line feed");
        return std::nullopt;
    }
    QList<Field> fields;
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        const QStringView line = all.mid(start, end - start);
        start = end + 1;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Refuses a line without an equals sign (-1) and one with an empty key (0); an empty line
        // falls under the first.
        if (equals <= 0) {
            *error = QStringLiteral("a line of the message is not key=value");
            return std::nullopt;
        }
        // Everything after the first equals sign is the value, so title=a=b gives the key title
        // and the value a=b.
        const std::optional<QString> value = unescaped(line.mid(equals + 1));
        if (!value) {
            *error = QStringLiteral("a value holds an unknown escape");
            return std::nullopt;
        }
        fields.append({line.left(equals).toString(), *value});
    }
    return fields;
}

// Takes the fields of one request or answer, checking that each key comes at most once (but for
// those that may repeat) and that none is left unused.
class Fields
{
public:
    explicit Fields(QList<Field> fields) : m_fields(std::move(fields)) {}

    // The first field, which names the kind of message.
    bool first(const char *key, QString *value, QString *error)
    {
        // Only this field is bound to a position; the others are looked up by key and may come in
        // any order.
        if (m_fields.isEmpty() || m_fields.first().key != QLatin1String(key)) {
            *error =
                QStringLiteral("the message does not begin with \"%1\"").arg(QLatin1String(key));
            return false;
        }
        *value = m_fields.takeFirst().value;
        return true;
    }
    // The single field `key`; an absent one gives nullopt (and no error).
    std::optional<QString> take(const char *key, QString *error)
    {
        std::optional<QString> found;
        // takeAt moves the later fields down one place, so i advances only past a field that
        // stays. The search goes on after a match in order to find a second one.
        for (qsizetype i = 0; i < m_fields.size();) {
            if (m_fields.at(i).key != QLatin1String(key)) {
                ++i;
                continue;
            }
            if (found) {
                *error = QStringLiteral("\"%1\" is given twice").arg(QLatin1String(key));
                // The same nullopt as for an absent field: the caller tells them apart by `error`,
                // which must therefore be empty before the call.
                return std::nullopt;
            }
            found = m_fields.takeAt(i).value;
        }
        return found;
    }
    QStringList takeAll(const char *key)
    {
        QStringList values;
        for (qsizetype i = 0; i < m_fields.size();) {
            if (m_fields.at(i).key == QLatin1String(key))
                values << m_fields.takeAt(i).value;
            else
                ++i;
        }
        return values;
    }
    // True when every field was taken; else `error` names the first one left.
    bool allTaken(QString *error) const
    {
        // Meant as the last step of decoding, since fields not yet taken count as unknown.
        if (m_fields.isEmpty())
            return true;
        *error = QStringLiteral("unknown field \"%1\"").arg(m_fields.first().key.left(40));
        return false;
    }

private:
    QList<Field> m_fields;
};

std::optional<qint32> secondsField(const QString &value, QString *error)
{
    // Only ASCII digits pass, so signs and spaces that toLongLong would accept are refused. Nine
    // digits at most keep the number within 32 bits. Leading zeros are allowed: 0090 gives 90.
    bool digits = !value.isEmpty() && value.size() <= 9;
    for (const QChar c : value)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Text that is not a number becomes 0, which the range check below refuses with the same
    // message.
    const qint64 seconds = digits ? value.toLongLong() : 0;
    if (seconds < 1 || seconds > CountdownMaxSeconds) {
        *error = QStringLiteral("the countdown's seconds are not a number from 1 to %1")
                     .arg(CountdownMaxSeconds);
        return std::nullopt;
    }
    return qint32(seconds);
}

std::optional<QDateTime> dueField(const QString &value, QString *error)
{
    const QDateTime due = value.size() == DueLength
                              ? QDateTime::fromString(value, QLatin1String(DueFormat))
                              : QDateTime();
    // The time is written out again and compared, so a value that Qt reads only by adjusting it is
    // refused rather than silently moved.
    if (!due.isValid() || due.toString(QLatin1String(DueFormat)) != value) {
        *error = QStringLiteral("the due time is not a local minute (yyyy-MM-ddTHH:mm)");
        return std::nullopt;
    }
    return due;
}

// Line feed and tab count as control characters too, which is why checkRemindText makes exceptions
// for them.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A message's fields, its first one (`firstKey`, which names the kind of request or answer)
// already taken into `firstValue`; nullopt with `error` set when the message does not read.
std::optional<Fields> messageFields(QByteArrayView payload, const char *firstKey,
                                    QString *firstValue, QString *error)
{
    std::optional<QList<Field>> list = fieldsOf(payload, error);
    if (!list)
        return std::nullopt;
    Fields fields(std::move(*list));
    if (!fields.first(firstKey, firstValue, error))
        return std::nullopt;
    return fields;
}

} // namespace

// Reads one frame from all the bytes received so far; nothing is remembered, so a caller with more
// bytes passes the earlier ones again. While the frame is incomplete, `read` is returned as
// constructed, with neither Invalid nor Complete set.
FrameRead readFrame(QByteArrayView received)
{
    FrameRead read;
    if (received.isEmpty())
        return read;
    if (received.size() < CommandFrame::HeaderSize) {
        // A wrong start is refused at once, without waiting for a whole header.
        if (std::memcmp(received.data(), CommandFrame::Magic,
                        size_t(qMin<qsizetype>(received.size(), 3))) != 0) {
            read.status = FrameRead::Status::Invalid;
            read.error = QStringLiteral("not a Chronelle command");
        }
        return read;
    }
    if (std::memcmp(received.data(), CommandFrame::Magic, 3) != 0) {
        read.status = FrameRead::Status::Invalid;
        read.error = QStringLiteral("not a Chronelle command");
        return read;
    }
    // Checked before the length, so bytes 4 to 7 are interpreted only under the version known
    // here.
    const quint8 version = quint8(received[3]);
    if (version != CommandFrame::Version) {
        read.status = FrameRead::Status::Invalid;
        read.error = QStringLiteral("unsupported command format version %1 (this copy speaks %2)")
                         .arg(version)
                         .arg(CommandFrame::Version);
        return read;
    }
    const quint32 length = bigEndian32(received.data() + 4);
    // Compared while still unsigned, and before waiting for the payload: a length such as
    // 0xffffffff is refused at once instead of keeping the caller collecting bytes.
    if (length > quint32(CommandFrame::MaxPayload)) {
        read.status = FrameRead::Status::Invalid;
        read.error = QStringLiteral("the message is too long (%1 bytes)").arg(length);
        return read;
    }
    const qsizetype total = CommandFrame::HeaderSize + qsizetype(length);
    if (received.size() < total)
        return read;
    // One frame is expected per exchange, so surplus bytes are an error and not the start of a
    // next message.
    if (received.size() > total) {
        read.status = FrameRead::Status::Invalid;
        read.error = QStringLiteral("bytes follow the message");
        return read;
    }
    read.status = FrameRead::Status::Complete;
    // Copied out, so the payload stays valid after the buffer behind `received` is gone.
    read.payload = received.sliced(CommandFrame::HeaderSize).toByteArray();
    return read;
}

// Does not check the size: a payload above MaxPayload would be framed, then refused by readFrame.
QByteArray frame(const QByteArray &payload)
{
    const auto length = quint32(payload.size());
    QByteArray bytes(CommandFrame::Magic, 3);
    bytes.append(char(CommandFrame::Version));
    // Highest byte first, the order bigEndian32 reads: 258 is written as 00 00 01 02.
    for (const int shift : {24, 16, 8, 0})
        bytes.append(char((length >> shift) & 0xff));
    return bytes + payload;
}

// A countdown of 90 seconds becomes the lines request=countdown and seconds=90. The values are not
// checked here; decodeRequest does that on arrival.
QByteArray encodeRequest(const Request &request)
{
    Writer out;
    for (const KindName &k : KindNames) {
        if (k.kind == request.kind)
            out.add("request", QLatin1String(k.name));
    }
    switch (request.kind) {
    case Request::Kind::Countdown: out.add("seconds", QString::number(request.seconds)); break;
    case Request::Kind::Remind:
        out.add("title", request.title);
        // An empty text is left out, and decodeRequest turns the absent field back into an empty
        // string.
        if (!request.text.isEmpty())
            out.add("text", request.text);
        out.add("due", request.due.toString(QLatin1String(DueFormat)));
        for (const SoundName &s : SoundNames) {
            if (s.sound == request.sound)
                out.add("sound", QLatin1String(s.name));
        }
        break;
    case Request::Kind::Started:
    case Request::Kind::Stopwatch:
    case Request::Kind::List:
    case Request::Kind::Setup: break;
    }
    return out.bytes();
}

QByteArray encodeAnswer(const Answer &answer)
{
    Writer out;
    out.add("answer", answer.ok ? QStringLiteral("ok") : QStringLiteral("error"));
    for (const QString &line : answer.lines)
        out.add("line", line);
    return out.bytes();
}

// Fits an answer into one frame: when its encoded form exceeds MaxPayload, leading lines are kept
// and a closing line tells how many were dropped. Sizes are measured on the encoded bytes, since
// escaping and UTF-8 can make a line longer than its character count.
QByteArray answerFrame(const Answer &answer)
{
    QByteArray payload = encodeAnswer(answer);
    if (payload.size() <= CommandFrame::MaxPayload)
        return frame(payload);
    // Room for the closing line, whatever its count.
    constexpr qsizetype Reserve = 64;
    Answer fitting{answer.ok, {}};
    qsizetype size = encodeAnswer(fitting).size();
    for (const QString &line : answer.lines) {
        // Encoding the line in an answer of its own gives its true size. For "ab" that is
        // answer=ok and line=ab with their line feeds, 18 bytes, less 10 leaves 8.
        const qsizetype lineSize = encodeAnswer({true, {line}}).size() - 10; // less "answer=ok\n"
        // Stops at the first line that does not fit instead of trying shorter ones after it, so
        // the kept lines are an unbroken beginning and the closing count is right.
        if (size + lineSize > CommandFrame::MaxPayload - Reserve)
            break;
        size += lineSize;
        fitting.lines << line;
    }
    // The fixed part of this line takes 28 bytes encoded, so with a count of up to 19 digits it
    // stays within Reserve. Example: with 420 of 500 lines kept it reports 80.
    fitting.lines << QStringLiteral("(%1 more lines left out)")
                         .arg(answer.lines.size() - fitting.lines.size());
    return frame(encodeAnswer(fitting));
}

std::optional<Request> decodeRequest(QByteArrayView payload, QString *error)
{
    // Stands in when the caller wants no error text; the code below both writes `error` and reads
    // it to decide how to go on.
    QString ignored;
    if (!error)
        error = &ignored;
    QString kindName;
    std::optional<Fields> fields = messageFields(payload, "request", &kindName, error);
    if (!fields)
        return std::nullopt;
    Request request;
    bool known = false;
    for (const KindName &k : KindNames) {
        if (kindName == QLatin1String(k.name)) {
            request.kind = k.kind;
            known = true;
        }
    }
    if (!known) {
        *error = QStringLiteral("unknown request \"%1\"").arg(kindName.left(40));
        return std::nullopt;
    }
    // Text left from the caller would look like a failure below, where an empty `error` means that
    // a field was merely absent.
    error->clear();
    switch (request.kind) {
    case Request::Kind::Countdown: {
        const std::optional<QString> seconds = fields->take("seconds", error);
        if (!seconds) {
            if (error->isEmpty())
                *error = QStringLiteral("the countdown has no seconds");
            return std::nullopt;
        }
        const std::optional<qint32> value = secondsField(*seconds, error);
        if (!value)
            return std::nullopt;
        request.seconds = *value;
        break;
    }
    case Request::Kind::Remind: {
        const std::optional<QString> title = fields->take("title", error);
        // Once one lookup has failed the next ones are skipped, so the message about the first
        // repeated field is kept.
        const std::optional<QString> due =
            error->isEmpty() ? fields->take("due", error) : std::nullopt;
        const std::optional<QString> text =
            error->isEmpty() ? fields->take("text", error) : std::nullopt;
        const std::optional<QString> sound =
            error->isEmpty() ? fields->take("sound", error) : std::nullopt;
        if (!error->isEmpty())
            return std::nullopt;
        if (!title || !due) {
            *error = QStringLiteral("the reminder has no %1")
                         .arg(title ? QStringLiteral("due time") : QStringLiteral("title"));
            return std::nullopt;
        }
        request.title = *title;
        request.text = text.value_or(QString());
        *error = checkRemindTitle(request.title);
        if (error->isEmpty())
            *error = checkRemindText(request.text);
        if (!error->isEmpty())
            return std::nullopt;
        // Only the form of the time is checked; a due time already past is accepted here.
        const std::optional<QDateTime> dueTime = dueField(*due, error);
        if (!dueTime)
            return std::nullopt;
        request.due = *dueTime;
        // An absent sound leaves the value a new Request starts with; an unknown word is an error.
        if (sound) {
            bool knownSound = false;
            for (const SoundName &s : SoundNames) {
                if (*sound == QLatin1String(s.name)) {
                    request.sound = s.sound;
                    knownSound = true;
                }
            }
            if (!knownSound) {
                *error = QStringLiteral("the sound is not on, off or default");
                return std::nullopt;
            }
        }
        break;
    }
    case Request::Kind::Started:
    case Request::Kind::Stopwatch:
    case Request::Kind::List:
    case Request::Kind::Setup: break;
    }
    // Also catches a known key on the wrong kind: a stopwatch request with seconds=5 fails as an
    // unknown field.
    if (!fields->allTaken(error))
        return std::nullopt;
    return request;
}

std::optional<Answer> decodeAnswer(QByteArrayView payload, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QString status;
    std::optional<Fields> fields = messageFields(payload, "answer", &status, error);
    if (!fields)
        return std::nullopt;
    if (status != QLatin1String("ok") && status != QLatin1String("error")) {
        *error = QStringLiteral("the answer is neither ok nor error");
        return std::nullopt;
    }
    // The lines keep their order, and an answer without lines is valid.
    Answer answer{status == QLatin1String("ok"), fields->takeAll("line")};
    if (!fields->allTaken(error))
        return std::nullopt;
    return answer;
}

// Returns the reason for refusal, or an empty string when the title is acceptable. It is shared by
// parseCommandLine and decodeRequest, so both ends apply one rule.
QString checkRemindTitle(const QString &title)
{
    // Trimming is for this test only: a title of nothing but spaces is refused, while outer spaces
    // in others are kept.
    if (title.trimmed().isEmpty())
        return QStringLiteral("the reminder's title is empty");
    // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two.
    if (title.size() > RemindTitleMax)
        return QStringLiteral("the reminder's title is longer than %1 characters")
            .arg(RemindTitleMax);
    for (const QChar c : title) {
        if (isControl(c))
            return QStringLiteral("the reminder's title holds a line break or a control character");
    }
    return {};
}

QString checkRemindText(const QString &text)
{
    if (text.size() > RemindTextMax)
        return QStringLiteral("the reminder's text is longer than %1 characters")
            .arg(RemindTextMax);
    for (const QChar c : text) {
        // Several lines and tabs are fine in the text, unlike in the title; a carriage return is
        // still refused. An empty text passes.
        if (isControl(c) && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            return QStringLiteral("the reminder's text holds a control character");
    }
    return {};
}

Answer carryOut(ICommandTarget &target, const Request &request)
{
    switch (request.kind) {
    case Request::Kind::Started: return target.anotherCopyStarted();
    case Request::Kind::Countdown: return target.startCountdown(request.seconds);
    case Request::Kind::Stopwatch: return target.startStopwatch();
    case Request::Kind::Remind: return target.remind(request);
    case Request::Kind::List: return target.list();
    case Request::Kind::Setup: return target.openSetupWindow();
    }
    // Reached only when `kind` holds a value outside the cases above, each of which returns.
    return Answer::failure(QStringLiteral("unknown request"));
}
