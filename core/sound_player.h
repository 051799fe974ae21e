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

// What actually makes sound: one voice per sound, started and stopped by path.
class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;
    virtual void start(const QString &resourcePath) = 0;
    virtual void stop(const QString &resourcePath) = 0;
};

// The replace rule over a backend: starting a sound stops the one started before it.
class SoundPlayer : public ISoundPlayer
{
public:
    explicit SoundPlayer(IAudioBackend &backend) : m_backend(backend) {}
    void play(const QString &resourcePath) override
    {
        if (resourcePath.isEmpty())
            return;
        stop();
        m_current = resourcePath;
        m_backend.start(resourcePath);
    }
    void stop() override
    {
        if (!m_current.isEmpty())
            m_backend.stop(m_current);
        m_current.clear();
    }

private:
    IAudioBackend &m_backend;
    QString m_current;
};
