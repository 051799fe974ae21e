#pragma once

#include "core/sound_player.h"

#include <QStringList>

#include <memory>

// An audio backend that opens the audio module when the first sound starts and hands every call
// to the backend the module makes. Without the module (not installed, damaged, or missing its
// entry point) the program stays silent and goes on; that is logged once under chronelle.sound.
class ModuleAudioBackend : public IAudioBackend
{
public:
    // `folders` are searched in order for the module. A folder that fails the trust rule for code
    // (isTrustedFolder) is passed over, and that is logged.
    explicit ModuleAudioBackend(QStringList folders);
    ~ModuleAudioBackend() override;

    // Beside the executable first (used only when that folder is trusted), then the folder the
    // module is installed to.
    static QStringList defaultFolders();

    void start(const QString &resourcePath) override;
    void stop(const QString &resourcePath) override;

    // True once the module was opened and made its backend.
    bool loaded() const { return m_backend != nullptr; }

private:
    void load();

    QStringList m_folders;
    bool m_tried = false;
    std::unique_ptr<IAudioBackend> m_backend;
};
