#include "LibraryRead.h"

#include "SessionFile.h"

#include <QFile>

namespace {

// A file that fails the session file's first lines and does not name a ZYRN session anywhere
// near its start is another program's: that, not the missing line, is its problem.
bool IsOtherProgramsFile(const QString &fileName) {
    const int check = CheckXMLFile(fileName);
    if (check < 1 || check > 3)
        return false;
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) && !f.read(4096).contains("<ZYRN_Session");
}

// The reader's label text without its caption.
QString AfterPrefix(const QString &label, const char *prefix) {
    const QLatin1String caption(prefix);
    return label.startsWith(caption) ? label.mid(caption.size()) : QString();
}

} // namespace

TLibraryRead ReadLibrarySession(const QString &fileName) {
    TLibraryRead read;
    try {
        // The window's reader: the file is read into a session of its own that starts as the
        // factory session, and only a whole, successful read counts.
        TSession session;
        const TSessionFileRead result = ReadXMLToMemo(fileName, session, true);
        if (!result.Ok()) {
            read.Reason = IsOtherProgramsFile(fileName) ? QStringLiteral("not a ZYRN session")
                                                        : result.Reason;
            return read;
        }
        read.Session = std::move(session);
        read.Serial = AfterPrefix(result.Info.Serial, "Created on ZYRN Serial: ");
        read.Saved = AfterPrefix(result.Info.Date, "Creation Date: ");
    } catch (const std::exception &e) {
        read.Reason = QString::fromStdString(e.what());
    }
    return read;
}
