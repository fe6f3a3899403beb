#pragma once

#include "ConvertError.h"
#include "Dialogs.h"

#include <exception>
#include <utility>

// Runs one UI entry point. A conversion error of a malformed value line, or any other
// exception, is shown as a message and the program carries on; nothing escapes.
// Returns true when the action finished without an exception.
template <class Action> bool Guarded(IDialogs &dialogs, Action &&action) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const EConvertError &e) {
        dialogs.Message(QString::fromStdString(e.what()));
    } catch (const std::exception &e) {
        dialogs.Message(QString::fromStdString(e.what()));
    } catch (...) {
        dialogs.Message(QStringLiteral("Unknown error"));
    }
    return false;
}
