#include "AtomicWrite.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &error) {
    throw std::runtime_error(QStringLiteral("Can not write \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(fileName), error)
                                 .toStdString());
}

// A short write (disk full, file size limit) leaves Qt without an error code of its own.
QString WriteErrorText(const QSaveFile &file) {
    return file.error() == QFileDevice::NoError || file.error() == QFileDevice::UnspecifiedError
               ? QStringLiteral("the data could not be written completely (is the disk full?)")
               : file.errorString();
}

} // namespace

void WriteFileAtomically(const QString &FileName, const QByteArray &Data) {
    QSaveFile file(FileName);
    // Never fall back to writing the target in place: that is the damage this function avoids.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        Fail(FileName, file.errorString());
    // QSaveFile::commit() ignores a failure of its final flush and would rename a truncated
    // temporary file into place, so every byte is pushed out and checked here first.
    if (file.write(Data) != Data.size() || !file.flush()) {
        const QString error = WriteErrorText(file);
        file.cancelWriting();
        Fail(FileName, error);
    }
    if (!file.commit())
        Fail(FileName, file.errorString());
}
