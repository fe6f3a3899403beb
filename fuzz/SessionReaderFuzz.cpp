// The session file reader on arbitrary bytes: the document checks, the sections read by name and
// position, the values derived from the line texts with range repair, all in a session of the
// reader's own. A read that succeeds leaves texts that parse again; one that fails leaves the
// target session untouched.

#include "FuzzSupport.h"
#include "SessionFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TSession session;
    session.SetErrChk(true);
    session.SetMessageSink([](const QString &) {});
    const QString before = session.Patterns[0].Line.Text;
    const TSessionFileRead read =
        ReadSessionXml(Bytes(data, size), QStringLiteral("fuzz.ses"), session, false);
    if (!read.Ok()) {
        if (session.Patterns[0].Line.Text != before)
            std::abort(); // a failed read must change nothing
        return 0;
    }
    // Conversion errors are not caught: after a successful read every line parses.
    session.BuildSessionValues(false);
    session.BuildSessionStrings();
    return 0;
}
