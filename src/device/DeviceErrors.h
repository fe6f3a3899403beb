#pragma once

#include <QString>
#include <stdexcept>

// A dump line whose number names no element of its kind (a preset 9, a pattern 17): the fetch
// stops at that line; the error guard shows the text.
class EDeviceDataError : public std::runtime_error {
public:
    explicit EDeviceDataError(const QString &text) : std::runtime_error(text.toStdString()) {}
};
