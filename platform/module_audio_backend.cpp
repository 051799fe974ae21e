#include "module_audio_backend.h"

#include "audio_module.h"

#include "core/state_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSound, "chronelle.sound")

ModuleAudioBackend::ModuleAudioBackend(QStringList folders) : m_folders(std::move(folders)) {}

// The backend's objects come from the module's code: they go before the module could go. The
// module itself stays loaded to the end of the process, as QLibrary leaves it.
ModuleAudioBackend::~ModuleAudioBackend() = default;

QStringList ModuleAudioBackend::defaultFolders()
{
    return {QCoreApplication::applicationDirPath(), QStringLiteral(CHRONELLE_MODULE_DIR)};
}

void ModuleAudioBackend::load()
{
    m_tried = true;
    QStringList failures;
    for (const QString &folder : std::as_const(m_folders)) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(AudioModule::FileName);
        if (!QFileInfo::exists(path))
            continue;
        // Whoever can write the folder could have put any code there, to run as this user.
        QString why;
        if (!isTrustedFolder(folder, FolderUse::Code, &why)) {
            qCWarning(lcSound).noquote() << "the audio module" << path << "is not loaded:" << why;
            failures << why;
            continue;
        }
        QLibrary module(path);
        if (!module.load()) {
            failures << module.errorString();
            continue;
        }
        const auto create =
            reinterpret_cast<AudioModule::CreateBackend>(module.resolve(AudioModule::EntryPoint));
        if (!create) {
            failures
                << QStringLiteral("%1 has no %2").arg(path, QLatin1String(AudioModule::EntryPoint));
            continue;
        }
        m_backend.reset(create());
        if (m_backend) {
            qCDebug(lcSound).noquote() << "audio module loaded from" << path;
            return;
        }
        failures << QStringLiteral("%1 made no backend").arg(path);
    }
    if (failures.isEmpty())
        failures << QStringLiteral("%1 not found in %2")
                        .arg(QLatin1String(AudioModule::FileName),
                             m_folders.join(QStringLiteral(", ")));
    qCWarning(lcSound).noquote() << "no audio module, sounds stay silent:"
                                 << failures.join(QStringLiteral("; "));
}

void ModuleAudioBackend::start(const QString &resourcePath)
{
    if (!m_tried)
        load();
    if (m_backend)
        m_backend->start(resourcePath);
}

void ModuleAudioBackend::stop(const QString &resourcePath)
{
    // Nothing can be playing before the first start.
    if (m_backend)
        m_backend->stop(resourcePath);
}
