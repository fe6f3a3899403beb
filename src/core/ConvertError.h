#pragma once

#include <QString>
#include <stdexcept>

// Raised when a token of a value line is not a valid decimal integer.
// Nothing below the window catches it; the error guard shows its text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &offendingText)
        : std::runtime_error(
              QStringLiteral("\"%1\" is not a valid integer").arg(offendingText).toStdString()),
          Offending(offendingText) {}

    QString Offending;
};
