#include "AtomicWrite.h"

#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

TWriteStepHook &StepHook() {
    static TWriteStepHook hook;
    return hook;
}

int &StaleAge() {
    static int seconds = 10 * 60;
    return seconds;
}

// errno for the step: the one a test injects, else what the system call left.
int Injected(TWriteStep step) {
    const TWriteStepHook &hook = StepHook();
    return hook ? hook(step) : 0;
}

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString &fileName, TWriteStep step, int error) {
    const bool backup = step == TWriteStep::LinkBackup || step == TWriteStep::CopyBackup ||
                        step == TWriteStep::PlaceBackup;
    throw EFileWrite(QStringLiteral("%1 \"%2\": %3")
                         .arg(backup ? QStringLiteral("Can not keep the backup")
                                     : QStringLiteral("Can not write"),
                              QDir::toNativeSeparators(fileName), Reason(error)),
                     step, error);
}

// Runs one step: the injected failure, or the system call's. True when the step succeeded;
// otherwise errno holds the reason.
template <class Call> bool Step(TWriteStep step, Call call) {
    if (const int injected = Injected(step)) {
        errno = injected;
        return false;
    }
    return call();
}

// A temporary name beside path: "<folder>/.<name>.tmp-<random>".
QString TemporaryName(const QString &path) {
    const QFileInfo fi(path);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".tmp-") +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Calls make(name) with fresh temporary names until one is not taken; the name is kept in
// `made`. make returns true on success and leaves errno otherwise.
template <class Make> bool MakeUnique(const QString &path, QString &made, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = TemporaryName(path);
        if (make(made))
            return true;
        if (errno != EEXIST)
            break;
    }
    made.clear();
    return false;
}

// Removes the temporary names that were made, unless they were renamed into place.
struct TTemporaries {
    QString File, Backup;
    ~TTemporaries() {
        if (!File.isEmpty())
            RemoveFile(File);
        if (!Backup.isEmpty())
            RemoveFile(Backup);
    }
};

// A hard link cannot be made here, but a copy can.
bool LinkUnsupported(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
           error == EMLINK || error == EXDEV;
}

// Makes a temporary second name for the file at target, as a hard link or a synced copy.
void MakeBackupTemporary(const QString &target, const QString &backup, const TFileStatus &st,
                         QString &made) {
    const bool linked = MakeUnique(backup, made, [&](const QString &name) {
        return Step(TWriteStep::LinkBackup, [&] { return MakeHardLink(target, name); });
    });
    if (linked)
        return;
    if (!LinkUnsupported(errno))
        Fail(backup, TWriteStep::LinkBackup, errno);
    TOpenFile file;
    const bool copied =
        MakeUnique(backup, made, [&](const QString &name) { return file.CreateNew(name, &st); });
    if (!copied || !Step(TWriteStep::CopyBackup,
                         [&] { return file.CopyFrom(target) && file.Sync() && file.Close(); }))
        Fail(backup, TWriteStep::CopyBackup, errno);
}

// The temporaries an interrupted write leaves: "." + name + ".tmp-" + base-36 digits.
const QRegularExpression &TemporaryPattern() {
    static const QRegularExpression PATTERN(QStringLiteral("^\\..+\\.tmp-[0-9a-z]{1,13}$"));
    return PATTERN;
}

// Removes the temporary files in folder that killed writers left: our pattern only, regular
// files only, unchanged for StaleAge() seconds and locked by no writer. Failures are ignored: a
// leftover costs disk space, never a write.
void RemoveStaleTemporaries(const QString &folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const qint64 now = ::time(nullptr);
    for (const QString &name : names) {
        if (!TemporaryPattern().match(name).hasMatch())
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        TFileStatus st;
        // The change time: a write, a new link or a rename of the file all renew it.
        if (!FileStatusOf(path, false, st) || st.Type != TFileType::Regular ||
            now - st.ModifiedAt < StaleAge() || now - st.ChangedAt < StaleAge())
            continue;
        TOpenFile file;
        if (!file.OpenNoFollow(path) || !file.TryLock())
            continue; // a writer still holds it
        RemoveFile(path);
    }
}

// The first steps of every write: the folder is cleaned of stale temporaries, then data goes to
// a new temporary file beside FileName (its name in temp.File, locked by lock until the write is
// done), with the permissions of model when given, synced and closed.
void WriteTemporary(const QString &fileName, const QByteArray &data, const TFileStatus *model,
                    TTemporaries &temp, TOpenFile &lock) {
    RemoveStaleTemporaries(QFileInfo(fileName).absolutePath());
    TOpenFile file;
    const bool created = MakeUnique(fileName, temp.File, [&](const QString &name) {
        return Step(TWriteStep::CreateTemporary, [&] { return file.CreateNew(name, model); });
    });
    if (!created)
        Fail(fileName, TWriteStep::CreateTemporary, errno);
    file.HoldLock(lock);
    if (!Step(TWriteStep::WriteData, [&] { return file.WriteAll(data.constData(), data.size()); }))
        Fail(fileName, TWriteStep::WriteData, errno);
    if (!Step(TWriteStep::SyncData, [&] { return file.Sync(); }))
        Fail(fileName, TWriteStep::SyncData, errno);
    if (!Step(TWriteStep::CloseTemporary, [&] { return file.Close(); }))
        Fail(fileName, TWriteStep::CloseTemporary, errno);
}

void Replace(const QString &name, const QByteArray &data, const QString *backupName) {
    // A symbolic link stays one: the file it points to is replaced.
    const QFileInfo info(name);
    const QString FileName = info.isSymLink() && info.exists() ? info.canonicalFilePath() : name;
    TFileStatus st;
    const bool exists = FileStatusOf(FileName, true, st) && st.Type == TFileType::Regular;

    TTemporaries temp;
    TOpenFile lock;
    WriteTemporary(FileName, data, exists ? &st : nullptr, temp, lock);

    if (backupName && exists) {
        MakeBackupTemporary(FileName, *backupName, st, temp.Backup);
        if (!Step(TWriteStep::PlaceBackup, [&] { return RenameOver(temp.Backup, *backupName); }))
            Fail(*backupName, TWriteStep::PlaceBackup, errno);
        // The temporary name stays on the list: rename leaves it in place when the backup
        // already was another link to the same file.
    }
    if (!Step(TWriteStep::PlaceFile, [&] { return RenameOver(temp.File, FileName); }))
        Fail(FileName, TWriteStep::PlaceFile, errno);
    temp.File.clear();
    SyncFolderOf(FileName);
}

} // namespace

void WriteFileAtomically(const QString &fileName, const QByteArray &data) {
    Replace(fileName, data, nullptr);
}

void ReplaceFileKeepingBackup(const QString &fileName, const QByteArray &data,
                              const QString &backupName) {
    Replace(fileName, data, &backupName);
}

bool WriteNewFile(const QString &fileName, const QByteArray &data) {
    TTemporaries temp;
    TOpenFile lock;
    WriteTemporary(fileName, data, nullptr, temp, lock);
    // A hard link fails when the name exists, so nothing is ever replaced.
    if (Step(TWriteStep::PlaceFile, [&] { return MakeHardLink(temp.File, fileName); })) {
        SyncFolderOf(fileName);
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (!LinkUnsupported(errno))
        Fail(fileName, TWriteStep::PlaceFile, errno);
    // A file system without hard links: the name is created exclusively and filled.
    TOpenFile direct;
    if (!direct.CreateNew(fileName, nullptr)) {
        if (errno == EEXIST)
            return false;
        Fail(fileName, TWriteStep::PlaceFile, errno);
    }
    if (!direct.WriteAll(data.constData(), data.size()) || !direct.Sync() || !direct.Close()) {
        const int error = errno;
        RemoveFile(fileName);
        Fail(fileName, TWriteStep::WriteData, error);
    }
    SyncFolderOf(fileName);
    return true;
}

void SetStaleTemporaryAge(int seconds) {
    StaleAge() = seconds;
}

void SetWriteStepHook(TWriteStepHook hook) {
    StepHook() = std::move(hook);
}
