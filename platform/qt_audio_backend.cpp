#include "qt_audio_backend.h"

#include <QSoundEffect>
#include <QUrl>

QtAudioBackend::QtAudioBackend(QObject *parent) : QObject(parent) {}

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
