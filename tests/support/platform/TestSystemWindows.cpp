// Windows has none of the POSIX set-ups: each fails, and the tests that need one skip.
#include "TestSystem.h"

#include "GroupOwnedFile.h"
#include "HostileFiles.h"

#include <QProcess>

bool HasPosixFiles() {
    return false;
}

bool RunningAsRoot() {
    return false;
}

int FileMode(const QString &) {
    return -1;
}

bool SetFileMode(const QString &, int) {
    return false;
}

bool MakeSymbolicLink(const QString &, const QString &) {
    return false; // needs a privilege or the developer mode on Windows
}

bool MakeNamedPipe(const QString &) {
    return false;
}

TCreationMask::TCreationMask(int) {}

TCreationMask::~TCreationMask() = default;

TFileSizeLimit::TFileSizeLimit(qint64) {}

TFileSizeLimit::~TFileSizeLimit() = default;

bool SendSignal(qint64, TProcessSignal) {
    return false;
}

bool SetInChild(QProcess &, const std::function<void()> &) {
    return false;
}

void LimitFileSizeInChild(qint64) {}

void EndWithParentInChild() {}

std::optional<TUserIds> UserIdsOf(const char *) {
    return std::nullopt;
}

QString MakeForeignGroupFile(const QString &, int) {
    return {};
}

QString OwnGroupName() {
    return {};
}

QString OwnUserName() {
    return qEnvironmentVariable("USERNAME");
}

TCapturedStream::TCapturedStream() : Stream(std::tmpfile()) {}

TCapturedStream::~TCapturedStream() {
    if (Stream)
        std::fclose(Stream);
}

QByteArray TCapturedStream::Contents() {
    // Read from the start, then left at the end for the writes that follow.
    QByteArray text;
    std::fflush(Stream);
    std::rewind(Stream);
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, Stream)) > 0;)
        text.append(piece, static_cast<qsizetype>(got));
    std::fseek(Stream, 0, SEEK_END);
    return text;
}

TWithoutRoot::TWithoutRoot() = default;
TWithoutRoot::~TWithoutRoot() = default;

bool TWithoutRoot::Counts() {
    return false;
}

TBrokenWrites::TBrokenWrites(const QString &) {}
TBrokenWrites::~TBrokenWrites() = default;
