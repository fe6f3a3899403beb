#pragma once

#include <QString>
#include <functional>

// Where the model sends the texts of its range-repair messages, one call per message, in the
// order the values are examined. The window shows each in a modal box, the command line prints
// it. An empty sink drops the messages.
using TMessageSink = std::function<void(const QString &)>;
