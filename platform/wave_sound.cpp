/*
 * Turns the bytes of a RIFF WAVE file into a WaveSound, walking the chunks in file order. The
 * format chunk sets the encoding, channels and rate, and the first data chunk after it ends the
 * walk with its samples. Each refusal goes through one helper, which hands back an empty result
 * for the caller to return. Samples are copied as stored, without conversion.
 */
#include "wave_sound.h"

#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

// The widest sound a sound server takes (PulseAudio's PA_CHANNELS_MAX and PA_RATE_MAX).
constexpr int MaxChannels = 32;
constexpr int MaxSampleRate = 48000 * 16;

// The format tags of the "fmt " chunk.
constexpr quint16 TagPcm = 1;
constexpr quint16 TagFloat = 3;
constexpr quint16 TagExtensible = 0xFFFE;

// The address may be unaligned, but the caller must have checked that the bytes are inside the
// file.
quint16 read16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 read32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

std::optional<WaveSound::Encoding> encodingOf(quint16 tag, int bits)
{
    if (tag == TagPcm) {
        switch (bits) {
        case 8: return WaveSound::Encoding::Unsigned8;
        case 16: return WaveSound::Encoding::Signed16;
        case 24: return WaveSound::Encoding::Signed24;
        case 32: return WaveSound::Encoding::Signed32;
        default: return std::nullopt;
        }
    }
    if (tag == TagFloat && bits == 32)
        return WaveSound::Encoding::Float32;
    // An extensible tag whose chunk was too short to name the real format also ends here, and is
    // refused.
    return std::nullopt;
}

std::optional<WaveSound> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

int WaveSound::bytesPerFrame() const
{
    switch (encoding) {
    case Encoding::Unsigned8: return channels;
    case Encoding::Signed16: return 2 * channels;
    case Encoding::Signed24: return 3 * channels;
    case Encoding::Signed32:
    case Encoding::Float32: return 4 * channels;
    }
    return 0;
}

std::optional<WaveSound> readWave(const QByteArray &file, QString *error)
{
    const char *bytes = file.constData();
    const qsizetype size = file.size();
    if (size < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return fail(error, QStringLiteral("not a RIFF WAVE file"));

    std::optional<WaveSound::Encoding> encoding;
    WaveSound sound;
    bool haveFormat = false;
    // Each chunk: a four-letter name, its length, its bytes, and a pad byte after an odd length.
    qsizetype at = 12;
    while (at + 8 <= size) {
        const QByteArray name = file.mid(at, 4);
        const qsizetype length = read32(bytes + at + 4);
        const qsizetype body = at + 8;
        if (name == "fmt ") {
            // The first test is on the length the chunk claims, the second on what the file really
            // holds; the reads below reach up to body + 16.
            if (length < 16 || body + 16 > size)
                return fail(error, QStringLiteral("a format chunk too short"));
            quint16 tag = read16(bytes + body);
            sound.channels = read16(bytes + body + 2);
            // Capped before the cast: a rate above INT_MAX would turn negative as an int.
            sound.sampleRate = int(std::min<quint32>(read32(bytes + body + 4), INT_MAX));
            const int bits = read16(bytes + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its
            // sub-format's GUID.
            if (tag == TagExtensible && length >= 40 && body + 26 <= size)
                tag = read16(bytes + body + 24);
            encoding = encodingOf(tag, bits);
            if (!encoding)
                return fail(error,
                            QStringLiteral("samples of format %1 with %2 bits, which are not "
                                           "played")
                                .arg(tag)
                                .arg(bits));
            if (sound.channels < 1 || sound.channels > MaxChannels || sound.sampleRate < 1 ||
                sound.sampleRate > MaxSampleRate)
                return fail(error, QStringLiteral("%1 channels at %2 Hz, which are not played")
                                       .arg(sound.channels)
                                       .arg(sound.sampleRate));
            sound.encoding = *encoding;
            haveFormat = true;
        } else if (name == "data") {
            // Without a format there are 0 channels, so the frame size below would be 0 and the
            // remainder a division by zero.
            if (!haveFormat)
                return fail(error, QStringLiteral("samples before their format"));
            const qsizetype available = std::min(length, size - body);
            const int frame = sound.bytesPerFrame();
            // A partial frame at the end is dropped: 1003 bytes of 16-bit stereo, at 4 bytes a
            // frame, give 1000.
            sound.samples = file.mid(body, available - available % frame);
            if (sound.samples.isEmpty())
                return fail(error, QStringLiteral("no samples"));
            return sound;
        }
        // A chunk at 12 with length 5 has its body at 20, and the next chunk starts at 26. A
        // length past the file's end just ends the loop.
        at = body + length + (length & 1);
    }
    return fail(error, haveFormat ? QStringLiteral("no samples") : QStringLiteral("no format"));
}
