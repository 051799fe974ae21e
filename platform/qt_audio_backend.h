#pragma once

#include "core/sound_player.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

// Plays built-in WAVE sounds through Qt Multimedia. Each sound is decoded once, on its first use,
// and kept ready, so a sound starts without delay. Without an audio device the effects simply
// stay silent. Built into the audio module (audio_module.h), never into the program itself.
class QtAudioBackend : public QObject, public IAudioBackend
{
public:
    explicit QtAudioBackend(QObject *parent = nullptr);
    void start(const QString &resourcePath) override;
    void stop(const QString &resourcePath) override;

private:
    QHash<QString, QSoundEffect *> m_effects;
};
