#include "LibraryRead.h"

#include "SessionFile.h"

TLibraryRead ReadLibrarySession(const QString &fileName) {
    TLibraryRead read;
    try {
        // The window's reader: the file is read into a session of its own that starts as the
        // factory session, and only a whole, successful read counts.
        TSession session;
        const TSessionFileRead result = ReadXMLToMemo(fileName, session, true);
        if (!result.Ok()) {
            read.Reason = result.Reason;
            return read;
        }
        read.Session = std::move(session);
    } catch (const std::exception &e) {
        read.Reason = QString::fromStdString(e.what());
    }
    return read;
}
