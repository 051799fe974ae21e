#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy per user. The first copy holds a lock file and listens on a per-user local
// socket; a later copy fails to take the lock, tells the first copy through the socket that it
// was started, waits for the acknowledgement and leaves. A lock or socket left behind by a copy
// that crashed is recognised as stale and taken over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `key` names the lock and the socket; the default is per user. Tests pass their own.
    explicit SingleInstance(QString key = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is now the only copy (the lock is held and the socket listens).
    bool acquire();
    // For a later copy: tells the running copy; true when it acknowledged in time.
    bool notifyRunningCopy(int timeoutMs = 1500);

signals:
    void anotherCopyStarted();

private:
    void onNewConnection();
    QString socketPath() const;

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
