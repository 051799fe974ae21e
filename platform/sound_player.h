#pragma once

#include <QString>

// Plays the program's built-in sounds asynchronously. A new sound replaces the one playing;
// there is no queue and no mixing.
class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() = default;
    virtual void play(const QString &resourcePath) = 0;
    virtual void stop() = 0;
};

// Silence: for machines without an audio device, and until the real player is wired in.
class SilentSoundPlayer : public ISoundPlayer
{
public:
    void play(const QString &) override {}
    void stop() override {}
};
