/*
 * Plays wave sounds through PulseAudio, keeping one voice for each path that is playing or
 * waiting. start() makes libpulse's thread when there is none, replaces any voice of the same path
 * and makes or reuses the connection. Once that is ready, libpulse's callbacks take over: they
 * feed the samples, wait for the stream to drain and remove the voice. Voices and connection are
 * shared between the caller's thread and libpulse's, so they are touched only under the main
 * loop's lock.
 */
#include "pulse_audio_backend.h"

#include "audio_module.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <pulse/pulseaudio.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSound, "chronelle.sound")

namespace {

// The switch has no default, so a compiler can warn about an encoding added later. A value outside
// the enum gives PA_SAMPLE_INVALID, with which no stream can be made.
pa_sample_format_t sampleFormatOf(WaveSound::Encoding encoding)
{
    switch (encoding) {
    case WaveSound::Encoding::Unsigned8: return PA_SAMPLE_U8;
    case WaveSound::Encoding::Signed16: return PA_SAMPLE_S16LE;
    case WaveSound::Encoding::Signed24: return PA_SAMPLE_S24LE;
    case WaveSound::Encoding::Signed32: return PA_SAMPLE_S32LE;
    case WaveSound::Encoding::Float32: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

QString contextError(pa_context *context)
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

// Holds the main loop's lock for one scope.
class Locked
{
public:
    // For the caller's thread only. Callbacks run on the loop's own thread with the lock already
    // held and must not take it.
    explicit Locked(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace

PulseAudioBackend::PulseAudioBackend() = default;

PulseAudioBackend::~PulseAudioBackend()
{
    if (!m_loop)
        return;
    {
        // This scope ends before the loop is stopped: stopping waits for the loop's thread, which
        // may itself need the lock to finish.
        Locked locked(m_loop);
        removeAllLocked();
        if (m_context) {
            // Taken off first, or disconnecting would call contextChanged() on an object that is
            // being destroyed.
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

// Failures are kept in m_sounds too, as an empty optional, so a broken file is read and logged
// once. It needs no lock: start() is its only caller and no callback touches m_sounds. The pointer
// returned leads into m_sounds.
const WaveSound *PulseAudioBackend::soundFor(const QString &path)
{
    auto found = m_sounds.constFind(path);
    if (found == m_sounds.constEnd()) {
        QFile file(path);
        QString why;
        std::optional<WaveSound> sound;
        if (!file.open(QIODevice::ReadOnly))
            why = file.errorString();
        else
            sound = readWave(file.readAll(), &why);
        if (!sound)
            qCWarning(lcSound).noquote() << "the sound" << path << "cannot be played:" << why;
        found = m_sounds.insert(path, sound);
    }
    return found->has_value() ? &**found : nullptr;
}

void PulseAudioBackend::start(const QString &resourcePath)
{
    const WaveSound *sound = soundFor(resourcePath);
    if (!sound)
        return;
    if (!m_loop) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            qCWarning(lcSound) << "the sound system's thread cannot be started: sounds stay silent";
            if (m_loop)
                pa_threaded_mainloop_free(m_loop);
            // Null again, so the next start tries anew, and stop() and the destructor see that
            // there is no loop.
            m_loop = nullptr;
            return;
        }
        pa_threaded_mainloop_set_name(m_loop, "chronelle-audio");
    }
    Locked locked(m_loop);
    // The same sound again starts over.
    if (Voice *playing = m_voices.value(resourcePath))
        removeLocked(playing);
    if (!connectLocked())
        return;
    // The lock has been held since before connectLocked(), so the connection cannot become ready
    // between the voice's insertion and the check below. Either this call plays the voice or
    // contextChanged() finds it waiting.
    auto *voice = new Voice{resourcePath, *sound};
    m_voices.insert(resourcePath, voice);
    // Until the connection is ready the sound waits; contextChanged() starts it then.
    if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
        playLocked(voice);
}

// Also drops a voice still waiting for the connection, so it is not heard late. A path without a
// voice is ignored.
void PulseAudioBackend::stop(const QString &resourcePath)
{
    if (!m_loop)
        return;
    Locked locked(m_loop);
    if (Voice *voice = m_voices.value(resourcePath))
        removeLocked(voice);
}

// True means a connection exists or is on its way, not that it is ready. The caller holds the lock
// and has not yet inserted its new voice, since replacing a connection removes every voice.
bool PulseAudioBackend::connectLocked()
{
    // A connection that failed (no server, or the server went away) is never used again: a new
    // one finds the server as it is now.
    if (m_context) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (!m_contextBroken && state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED)
            return true;
        // The voices' streams belong to the old connection, so they go before it is released.
        removeAllLocked();
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_proplist *properties = pa_proplist_new();
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, name.constData());
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    m_context = pa_context_new_with_proplist(api, name.constData(), properties);
    pa_proplist_free(properties);
    if (!m_context) {
        tellNoServer(QStringLiteral("no connection can be made"));
        return false;
    }
    m_contextBroken = false;
    pa_context_set_state_callback(m_context, &PulseAudioBackend::contextChanged, this);
    // Connected on libpulse's thread: where the system's configuration has libpulse start a
    // server when none runs, that start is waited for there, not by the caller.
    pa_mainloop_api_once(api, &PulseAudioBackend::connectContext, this);
    return true;
}

// Runs later, on the loop's thread, so the state is checked again: a connection that is gone or
// already under way is left alone.
void PulseAudioBackend::connectContext(pa_mainloop_api *, void *self)
{
    auto *backend = static_cast<PulseAudioBackend *>(self);
    pa_context *context = backend->m_context;
    if (!context || pa_context_get_state(context) != PA_CONTEXT_UNCONNECTED)
        return;
    // The server the session names (PULSE_SERVER, the user's runtime folder, ...).
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        // Most failures have already been told as the connection's state changed.
        backend->tellNoServer(contextError(context));
        backend->removeAllLocked();
        // Makes the next connectLocked() replace this connection even if its state does not read
        // as failed.
        backend->m_contextBroken = true;
    }
}

// Logs one warning per outage: ten starts without a server give one line. contextChanged() clears
// the flag when a connection becomes ready, so a later loss is told again.
void PulseAudioBackend::tellNoServer(const QString &why)
{
    if (m_toldNoServer)
        return;
    m_toldNoServer = true;
    qCWarning(lcSound).noquote()
        << "no sound server can be reached, sounds stay silent until one is:" << why;
}

// Needs a ready connection and a voice without a stream. On failure the voice is deleted, so the
// caller must not use it afterwards.
void PulseAudioBackend::playLocked(Voice *voice)
{
    const WaveSound &sound = voice->sound;
    pa_sample_spec format;
    format.format = sampleFormatOf(sound.encoding);
    format.rate = quint32(sound.sampleRate);
    format.channels = quint8(sound.channels);
    // The channels in the order a WAVE file keeps them.
    pa_channel_map channels;
    // The extending variant also gives a map for channel counts that have no WAVEEX layout,
    // filling up with auxiliary channels.
    pa_channel_map_init_extend(&channels, format.channels, PA_CHANNEL_MAP_WAVEEX);
    const QByteArray title = QFileInfo(voice->path).completeBaseName().toUtf8();
    voice->stream = pa_stream_new(m_context, title.constData(), &format, &channels);
    if (!voice->stream) {
        qCWarning(lcSound).noquote()
            << "the sound" << voice->path << "cannot be played:" << contextError(m_context);
        removeLocked(voice);
        return;
    }
    // Both callbacks are set before connecting, so no state change or request for samples is
    // missed.
    pa_stream_set_state_callback(voice->stream, &PulseAudioBackend::streamChanged, this);
    pa_stream_set_write_callback(voice->stream, &PulseAudioBackend::streamWants, this);
    // The session's default output; the server asks for the samples as it has room for them.
    if (pa_stream_connect_playback(voice->stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr,
                                   nullptr) < 0) {
        qCWarning(lcSound).noquote()
            << "the sound" << voice->path << "cannot be played:" << contextError(m_context);
        removeLocked(voice);
    }
}

// Each voice ends here, whether stopped, replaced, failed or played out, and `voice` is invalid
// afterwards. Drain and callbacks are taken off before the disconnect, so nothing libpulse still
// reports can reach the deleted voice.
void PulseAudioBackend::removeLocked(Voice *voice)
{
    m_voices.remove(voice->path);
    if (voice->drain) {
        pa_operation_cancel(voice->drain);
        pa_operation_unref(voice->drain);
    }
    if (voice->stream) {
        pa_stream_set_state_callback(voice->stream, nullptr, nullptr);
        pa_stream_set_write_callback(voice->stream, nullptr, nullptr);
        // Stops the sound at once: what the server still holds of it is dropped.
        if (pa_stream_get_state(voice->stream) == PA_STREAM_READY ||
            pa_stream_get_state(voice->stream) == PA_STREAM_CREATING)
            pa_stream_disconnect(voice->stream);
        pa_stream_unref(voice->stream);
    }
    delete voice;
}

void PulseAudioBackend::removeAllLocked()
{
    // A copy, because removeLocked() takes entries out of m_voices.
    const QList<Voice *> voices = m_voices.values();
    for (Voice *voice : voices)
        removeLocked(voice);
}

// Null when the stream's voice is already gone, which callbacks must allow for. Waiting voices
// have a null stream and so never match.
PulseAudioBackend::Voice *PulseAudioBackend::voiceOf(pa_stream *stream) const
{
    for (Voice *voice : m_voices) {
        if (voice->stream == stream)
            return voice;
    }
    return nullptr;
}

void PulseAudioBackend::contextChanged(pa_context *context, void *self)
{
    auto *backend = static_cast<PulseAudioBackend *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        if (backend->m_toldNoServer)
            qCInfo(lcSound) << "a sound server is reached: sounds are heard again";
        backend->m_toldNoServer = false;
        // The sounds that waited for the connection.
        const QList<Voice *> waiting = backend->m_voices.values();
        // Goes over a copy, since playLocked() removes a voice that cannot be played.
        for (Voice *voice : waiting) {
            if (!voice->stream)
                backend->playLocked(voice);
        }
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // No server, or it went away. The next sound connects again.
        backend->tellNoServer(contextError(context));
        // Waiting sounds are dropped as well as playing ones. The context stays in m_context until
        // connectLocked() replaces it or the destructor releases it.
        backend->removeAllLocked();
        break;
    default: break;
    }
}

// Only the two final states matter here. A failure is logged; a terminated stream just loses its
// voice.
void PulseAudioBackend::streamChanged(pa_stream *stream, void *self)
{
    auto *backend = static_cast<PulseAudioBackend *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
        return;
    if (Voice *voice = backend->voiceOf(stream)) {
        if (state == PA_STREAM_FAILED)
            qCWarning(lcSound).noquote()
                << "the sound" << voice->path
                << "stopped:" << contextError(pa_stream_get_context(stream));
        backend->removeLocked(voice);
    }
}

void PulseAudioBackend::streamWants(pa_stream *stream, size_t bytes, void *self)
{
    auto *backend = static_cast<PulseAudioBackend *>(self);
    Voice *voice = backend->voiceOf(stream);
    if (!voice)
        return;
    const QByteArray &samples = voice->sound.samples;
    // With 10000 bytes of samples and requests for 4096, the writes are 4096, 4096 and 1808;
    // `written` then equals the size and the drain begins. An empty sound writes nothing and goes
    // straight to the drain.
    const qsizetype length = std::min(qsizetype(bytes), samples.size() - voice->written);
    // Copied by libpulse (no free function given), so the sound may go before the server plays it.
    if (length > 0 && pa_stream_write(stream, samples.constData() + voice->written, size_t(length),
                                      nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        qCWarning(lcSound).noquote() << "the sound" << voice->path
                                     << "stopped:" << contextError(pa_stream_get_context(stream));
        backend->removeLocked(voice);
        return;
    }
    voice->written += std::max<qsizetype>(length, 0);
    if (voice->written < samples.size() || voice->drain)
        return;
    // All of it is with the server: the stream ends once it has been played.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    // Kept so that removeLocked() can cancel it when the sound is stopped before its end.
    voice->drain = pa_stream_drain(stream, &PulseAudioBackend::streamDrained, self);
}

// The success flag is ignored: the voice ends either way.
void PulseAudioBackend::streamDrained(pa_stream *stream, int, void *self)
{
    auto *backend = static_cast<PulseAudioBackend *>(self);
    if (Voice *voice = backend->voiceOf(stream)) {
        // This operation is over: removing the voice must not cancel it.
        pa_operation_unref(voice->drain);
        voice->drain = nullptr;
        backend->removeLocked(voice);
    }
}

// The audio module's entry point (audio_module.h).
extern "C" Q_DECL_EXPORT IAudioBackend *chronelle_create_audio_backend()
{
    // The caller owns the result; ModuleAudioBackend holds it in a unique_ptr.
    return new PulseAudioBackend;
}
// The loader casts the resolved address to this type unchecked, so a signature that differs has to
// stop the build here.
static_assert(
    std::is_same_v<decltype(&chronelle_create_audio_backend), AudioModule::CreateBackend>);
