/*
 * Small file helpers for tests: whole-file reads that give an empty result on failure, and a
 * truncating write that fails the running test instead.
 */
#include "FileContent.h"

#include <QFile>
#include <gtest/gtest.h>

QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ReadText(const QString &path) {
    return QString::fromUtf8(ReadAll(path));
}

void WriteAll(const QString &path, const QByteArray &data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}
