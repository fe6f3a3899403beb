// The configuration reader on arbitrary bytes, with the settings applied as at start-up and the
// file written again from them.

#include "ConfigFile.h"
#include "FuzzSupport.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TConfigFileValues values;
    try {
        values = ParseConfigXml(Bytes(data, size), QStringLiteral("Config.xml"));
    } catch (const std::runtime_error &) {
        return 0; // refused with its reason
    }
    TConfigSettings settings;
    int ports = 0;
    ApplyConfigValues(values, settings, QStringLiteral("/data/"),
                      [&ports](const TConfigSettings &) { ++ports; });
    MouseWheelPosition(settings.MouseWheelDivisor, 120);
    const QByteArray again = ConfigDocument(settings, QDateTime(QDate(2021, 3, 7), QTime(1, 2, 3)));
    // What the writer writes, the reader reads.
    ParseConfigXml(again, QStringLiteral("Config.xml"));
    return 0;
}
