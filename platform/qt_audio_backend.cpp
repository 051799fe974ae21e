#include "qt_audio_backend.h"

#include "audio_module.h"

#include <QAudioDevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSound, "chronelle.sound")

QtAudioBackend::QtAudioBackend(QObject *parent) : QObject(parent)
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        qCWarning(lcSound) << "no audio output device: sounds stay silent";
}

void QtAudioBackend::start(const QString &resourcePath)
{
    QSoundEffect *&effect = m_effects[resourcePath];
    if (!effect) {
        effect = new QSoundEffect(this);
        // ":/sounds/x.wav" is reached as "qrc:/sounds/x.wav".
        effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
    }
    effect->play(); // plays as soon as the sound is loaded when it is not yet
}

void QtAudioBackend::stop(const QString &resourcePath)
{
    if (QSoundEffect *effect = m_effects.value(resourcePath))
        effect->stop();
}

// The audio module's entry point (audio_module.h).
extern "C" Q_DECL_EXPORT IAudioBackend *chronelle_create_audio_backend()
{
    return new QtAudioBackend;
}
static_assert(
    std::is_same_v<decltype(&chronelle_create_audio_backend), AudioModule::CreateBackend>);
