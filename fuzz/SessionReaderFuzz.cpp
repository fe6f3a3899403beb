// The session file reader on arbitrary bytes: the document checks, the sections read by name and
// position, then the values derived from the line texts with range repair.

#include "ConvertError.h"
#include "FuzzSupport.h"
#include "SessionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TSession session;
    session.SetErrChk(true);
    session.SetMessageSink([](const QString &) {});
    const TSessionFileInfo info =
        ReadSessionXml(Bytes(data, size), QStringLiteral("fuzz.ses"), session, SilentDialogs());
    if (!info.InfoRead)
        return 0;
    try {
        session.BuildSessionValues(false);
        session.BuildSessionStrings(true);
    } catch (const EConvertError &) {
        // A malformed number is the reader's documented way to refuse a line.
    }
    return 0;
}
