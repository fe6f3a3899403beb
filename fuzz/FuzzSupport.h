#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// What every fuzz target shares: the input as bytes.

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}
