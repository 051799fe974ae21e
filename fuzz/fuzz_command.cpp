// The socket's requests and answers: any bytes, taken as a frame or as a payload, are refused with
// a reason or give a request (or answer) that is written back to the same bytes' meaning; the
// durations and times of the command line stay within their limits.

#include "fuzz_check.h"

#include "core/command_protocol.h"
#include "core/command_times.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // As received over the socket, whole or cut anywhere: a frame is never complete before its
    // last byte, and its payload never longer than allowed.
    const FrameRead whole = readFrame(bytes);
    FUZZ_CHECK(whole.status != FrameRead::Status::Complete ||
               (whole.payload.size() <= CommandFrame::MaxPayload &&
                whole.payload.size() + CommandFrame::HeaderSize == bytes.size()));
    FUZZ_CHECK(whole.status != FrameRead::Status::Invalid || !whole.error.isEmpty());
    const FrameRead part = readFrame(QByteArrayView(bytes).first(bytes.size() / 2));
    FUZZ_CHECK(bytes.isEmpty() || part.status != FrameRead::Status::Complete ||
               whole.status == FrameRead::Status::Invalid);

    // As a payload: a request that is taken is written back as one that decodes the same.
    QString error;
    const std::optional<Request> request = decodeRequest(bytes, &error);
    FUZZ_CHECK(request || !error.isEmpty());
    if (request) {
        FUZZ_CHECK(request->kind != Request::Kind::Countdown ||
                   (request->seconds >= 1 && request->seconds <= CountdownMaxSeconds));
        FUZZ_CHECK(request->kind != Request::Kind::Remind ||
                   (checkRemindTitle(request->title).isEmpty() &&
                    checkRemindText(request->text).isEmpty() && request->due.isValid()));
        const QByteArray again = encodeRequest(*request);
        const std::optional<Request> back = decodeRequest(again, &error);
        FUZZ_CHECK(back && *back == *request);
        const FrameRead framed = readFrame(frame(again));
        FUZZ_CHECK(framed.status == FrameRead::Status::Complete && framed.payload == again);
    }
    const std::optional<Answer> answer = decodeAnswer(bytes, &error);
    if (answer) {
        const std::optional<Answer> back = decodeAnswer(encodeAnswer(*answer), &error);
        FUZZ_CHECK(back && *back == *answer);
        FUZZ_CHECK(readFrame(answerFrame(*answer)).status == FrameRead::Status::Complete);
    }

    // As a command line's duration or time of day.
    const QString text = QString::fromUtf8(bytes.left(64));
    if (const std::optional<qint32> seconds = parseDuration(text, CountdownMaxSeconds, &error))
        FUZZ_CHECK(*seconds >= 1 && *seconds <= CountdownMaxSeconds);
    const QDateTime now(QDate(2026, 12, 31), QTime(23, 59, 30), Qt::UTC);
    if (const std::optional<QDateTime> due = parseClockMinute(text, now, &error))
        FUZZ_CHECK(*due > now && now.secsTo(*due) <= 24 * 3600 && due->time().second() == 0);
    return 0;
}
