/*
 * Records the link's signals into public fields the way a window would show them, and gives
 * GoogleTest readable names for the link's result enums. Each connection uses the link as its
 * context, so it ends when the link is destroyed; until then the lambdas write through this, so
 * the recorder has to live at least as long as the link.
 */
#include "LinkRecorder.h"

#include "ZyrnLink.h"

void TLinkRecorder::Attach(TZyrnLink &link) {
    // Info holds only the latest status line, while InfoHistory keeps every one in the order they
    // came.
    QObject::connect(&link, &TZyrnLink::StatusText, &link, [this](const QString &text) {
        Info = text;
        InfoHistory << text;
    });
    QObject::connect(&link, &TZyrnLink::IdentityChanged, &link,
                     [this](const QString &version, const QString &serial) {
                         VersionLabel = version;
                         SerialLabel = serial;
                     });
    QObject::connect(&link, &TZyrnLink::IdentityCleared, &link, [this] {
        VersionLabel.clear();
        SerialLabel.clear();
        ++IdentityClears;
    });
    QObject::connect(&link, &TZyrnLink::PortListRefreshed, &link,
                     [this](const QStringList &ports) { Ports = ports; });
    // Entering the search saves the current title and shows the search text; leaving puts the
    // saved title back.
    QObject::connect(&link, &TZyrnLink::LookingForPort, &link, [this](bool looking) {
        if (looking) {
            SavedTitle = Title;
            Title = QStringLiteral("Looking for the Serial Port...");
        } else {
            Title = SavedTitle;
        }
    });
    // A found device counts as one configuration save unless the test has set IsReadingConfig,
    // since a window does not save while it loads.
    QObject::connect(&link, &TZyrnLink::DeviceFound, &link, [this] {
        if (!IsReadingConfig)
            ++ConfigSaves;
    });
    QObject::connect(&link, &TZyrnLink::QuitRequested, &link, [this] { QuitRequested = true; });
}

namespace {

// Prints the name followed by Code(result) in parentheses, so both the name and the number show in
// a failure message.
template <class E> void PrintResult(E result, const char *name, std::ostream *os) {
    *os << name << " (" << Code(result) << ')';
}

} // namespace

// Each known value returns from inside the switch; a value outside the enum reaches "?" with its
// code still printed.
void PrintTo(TSendResult result, std::ostream *os) {
    switch (result) {
    case TSendResult::Accepted:
        return PrintResult(result, "Accepted", os);
    case TSendResult::NotConnected:
        return PrintResult(result, "NotConnected", os);
    case TSendResult::GaveUp:
        return PrintResult(result, "GaveUp", os);
    case TSendResult::Busy:
        return PrintResult(result, "Busy", os);
    }
    PrintResult(result, "?", os);
}

void PrintTo(TAttemptResult result, std::ostream *os) {
    switch (result) {
    case TAttemptResult::Success:
        return PrintResult(result, "Success", os);
    case TAttemptResult::Undecided:
        return PrintResult(result, "Undecided", os);
    case TAttemptResult::Refused:
        return PrintResult(result, "Refused", os);
    case TAttemptResult::NoReply:
        return PrintResult(result, "NoReply", os);
    case TAttemptResult::Busy:
        return PrintResult(result, "Busy", os);
    }
    PrintResult(result, "?", os);
}

void PrintTo(TRequestResult result, std::ostream *os) {
    switch (result) {
    case TRequestResult::Done:
        return PrintResult(result, "Done", os);
    case TRequestResult::NoReply:
        return PrintResult(result, "NoReply", os);
    case TRequestResult::Busy:
        return PrintResult(result, "Busy", os);
    }
    PrintResult(result, "?", os);
}

void PrintTo(TIdentity result, std::ostream *os) {
    switch (result) {
    case TIdentity::Zyrn:
        return PrintResult(result, "Zyrn", os);
    case TIdentity::Hxrt:
        return PrintResult(result, "Hxrt", os);
    case TIdentity::Foreign:
        return PrintResult(result, "Foreign", os);
    case TIdentity::Busy:
        return PrintResult(result, "Busy", os);
    }
    PrintResult(result, "?", os);
}

void PrintTo(TRunStatus status, std::ostream *os) {
    // The names are indexed by the enum's numeric value, so their order has to follow the
    // enumerators of TRunStatus.
    static const char *const NAMES[] = {"Done",   "NotConnected", "Busy",      "Cancelled",
                                        "Broken", "NoAnswer",     "Unreadable"};
    *os << NAMES[static_cast<int>(status)];
}
