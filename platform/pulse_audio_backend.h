#pragma once

#include "core/sound_player.h"
#include "platform/wave_sound.h"

#include <QHash>
#include <QString>

#include <memory>

struct pa_context;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

// Plays the built-in WAVE sounds on the desktop's sound server: PulseAudio, or PipeWire through
// its PulseAudio service. Built into the audio module (audio_module.h), never into the program.
//
// The server may start after the program, and may stop and start again (both restart on
// updates): each sound that starts while there is no working connection to it connects afresh,
// so the first sound after the server appears, or comes back, is heard. A sound that finds no
// server stays silent; that is logged once until a server is reached again.
//
// Each sound is decoded once, on its first use, and kept. The connection and the sounds' streams
// live on a thread of libpulse's own, so the caller never waits for the server.
class PulseAudioBackend : public IAudioBackend
{
public:
    PulseAudioBackend();
    ~PulseAudioBackend() override;

    void start(const QString &resourcePath) override;
    void stop(const QString &resourcePath) override;

private:
    // A sound that is playing, or waiting for the connection to be ready.
    struct Voice {
        QString path;
        WaveSound sound;
        qsizetype written = 0;
        pa_stream *stream = nullptr;
        pa_operation *drain = nullptr;
    };

    // The decoded sound of `path`, or nothing when it cannot be played (said once per sound).
    const WaveSound *soundFor(const QString &path);

    // The functions below run with the main loop locked: from start() and stop(), or from
    // libpulse's callbacks on its thread.
    bool connectLocked();
    void playLocked(Voice *voice);
    void removeLocked(Voice *voice);
    void removeAllLocked();
    Voice *voiceOf(pa_stream *stream) const;
    void tellNoServer(const QString &why);

    static void connectContext(pa_mainloop_api *api, void *self);
    static void contextChanged(pa_context *context, void *self);
    static void streamChanged(pa_stream *stream, void *self);
    static void streamWants(pa_stream *stream, size_t bytes, void *self);
    static void streamDrained(pa_stream *stream, int success, void *self);

    QHash<QString, std::optional<WaveSound>> m_sounds;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_contextBroken = false; // its connection could not even be started
    QHash<QString, Voice *> m_voices;
    bool m_toldNoServer = false;
};
