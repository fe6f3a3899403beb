#pragma once

#include "ConsoleDialogs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>

// What every fuzz target shares: dialogs whose messages go nowhere, and the input as bytes.

inline TConsoleDialogs &SilentDialogs() {
    static FILE *const nowhere = std::fopen("/dev/null", "w");
    static TConsoleDialogs dialogs(true, nowhere);
    return dialogs;
}

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}
