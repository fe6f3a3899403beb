#pragma once

#include <QByteArray>
#include <QString>

// Replaces FileName with Data in one step: the data goes to a temporary file in the same folder,
// which is renamed over FileName only when every byte has been written. On any failure FileName
// is left as it was (or absent, when it did not exist), the temporary file is removed and
// std::runtime_error is thrown with the path and the system's error text.
void WriteFileAtomically(const QString &FileName, const QByteArray &Data);
