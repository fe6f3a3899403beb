#pragma once

#include <QByteArray>
#include <QString>

// The whole content of the file at path; empty when it can not be read.
QByteArray ReadAll(const QString &path);
// The same as UTF-8 text.
QString ReadText(const QString &path);
// Replaces the content of the file at path with data; a file that can not be opened fails the
// running test.
void WriteAll(const QString &path, const QByteArray &data);
