#pragma once

#include <QString>
#include <stdexcept>

// Raised when a token of a value line is not a valid decimal integer.
// The device link's runs end with its text when a reply holds one (no exception crosses the
// event loop); everywhere else nothing below the window catches it and the error guard shows it.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &offendingText)
        : std::runtime_error(
              QStringLiteral("\"%1\" is not a valid integer").arg(offendingText).toStdString()),
          Offending(offendingText) {}

    QString Offending;
};
