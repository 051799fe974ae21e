#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A WAVE file's samples as they are stored, and what a sound server needs to play them:
// linear PCM of 8 (unsigned), 16, 24 or 32 bits, or 32-bit floats, little-endian, channels
// interleaved. Built into the audio module.
struct WaveSound {
    enum class Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

    Encoding encoding = Encoding::Signed16;
    int channels = 0;
    int sampleRate = 0;
    QByteArray samples; // whole frames only

    int bytesPerFrame() const;
};

// Reads a RIFF WAVE file. Chunks it does not need are passed over; a data chunk that claims more
// bytes than the file holds is taken as far as it goes. Anything else that is not a playable
// sound gives no sound, and `error` says why.
std::optional<WaveSound> readWave(const QByteArray &file, QString *error);
