/*
 * Turns the settings into an XML document and back. ConfigDocument writes each setting as one
 * child of the root through TXmlLineWriter, and WriteConfigFile stores that document in one atomic
 * step. ReadConfigFile or ParseConfigXml parses a bounded document into optional texts, one per
 * element, without touching any settings. ApplyConfigValues then turns those texts into settings
 * through the small text rules, so reading and applying are separate steps and a failed read
 * changes nothing.
 */
#include "ConfigFile.h"

#include "AtomicWrite.h"
#include "TimeStamp.h"
#include "XmlFileRead.h"
#include "XmlLineWriter.h"

#include <QDomDocument>
#include <QFile>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// The element names written in ConfigDocument and looked up in ParseConfigXml must match pair by
// pair.
const QString ROOT = QStringLiteral("ZYRN_Config");
// The root and its settings: the file has no deeper elements.
constexpr int CONFIG_FILE_DEPTH = 2;

// Parses an optional sign and ASCII digits (surrounding blanks allowed); values beyond the
// 64-bit range saturate, which is all the clamping callers need. Nothing for any other text.
std::optional<qint64> WholeNumber(const QString &text) {
    // Example: " -17 " is trimmed to "-17", the sign is consumed and the digits give 17, so -17 is
    // returned; "" or a lone "+" reaches the end right after the sign and gives nothing; "1.5"
    // fails at the dot.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    // Once value reaches this limit, later digits are still checked but no longer added, so value
    // stays below the qint64 maximum and negating it at the end cannot overflow.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 1;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value < limit)
            value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// Only the first element of that name among root's direct children is looked at; an empty element
// gives an empty text, not nothing.
std::optional<QString> ChildText(const QDomElement &root, const char *name) {
    const QDomElement e = root.firstChildElement(QLatin1String(name));
    if (e.isNull())
        return std::nullopt;
    return e.text();
}

} // namespace

QByteArray ConfigDocument(const TConfigSettings &settings, const QDateTime &now) {
    TXmlLineWriter xml;
    xml.Open(ROOT);
    xml.Text(QStringLiteral("CfgVersion"), QLatin1String(CFG_VERSION));
    xml.Text(QStringLiteral("TimeSaved"), TimeStamp(now));
    xml.Text(QStringLiteral("ComPort"), settings.ComPort);
    xml.Text(QStringLiteral("AutoSave"), ConfigYesNo(settings.AutoSave));
    xml.Text(QStringLiteral("Start_Load_Resource"), ConfigYesNo(settings.StartLoadResource));
    xml.Text(QStringLiteral("EditBoxSend"), ConfigYesNo(settings.EditBoxSend));
    xml.Text(QStringLiteral("ErrNote"), ConfigYesNo(settings.ErrNote));
    xml.Text(QStringLiteral("BreakOnSendError"), ConfigYesNo(settings.BreakOnSendError));
    xml.Text(QStringLiteral("SessionRangeCheck"), ConfigYesNo(settings.SessionRangeCheck));
    xml.Text(QStringLiteral("Randomise"), ConfigYesNo(settings.Randomise));
    xml.Text(QStringLiteral("Extras"), ConfigYesNo(settings.Extras));
    xml.Text(QStringLiteral("HideWarning"), ConfigYesNo(settings.HideWarning));
    // The element is named Hints but carries HintsOff, so "Yes" here means the tool tips are off;
    // ApplyConfigValues reads it back into HintsOff.
    xml.Text(QStringLiteral("Hints"), ConfigYesNo(settings.HintsOff));
    if (settings.SessionDir != QLatin1String(SESSION_DIR_PLACEHOLDER))
        xml.Text(QStringLiteral("SessionDir"), settings.SessionDir);
    xml.Text(QStringLiteral("LastResourceFile"), settings.LastResourceFile.isEmpty()
                                                     ? QString::fromLatin1(NO_FILE)
                                                     : settings.LastResourceFile);
    // The divisor is stored as its text, unchecked, and ApplyConfigValues copies it back as text
    // as well.
    xml.Text(QStringLiteral("MouseWheelDivisor"), settings.MouseWheelDivisor);
    xml.Text(QStringLiteral("SleepTimeGet__20"), QString::number(settings.SleepTimeGet));
    xml.Text(QStringLiteral("SleepTimeGSend__40"), QString::number(settings.SleepTimeSend));
    // The labels in front of the serial number and the firmware text are left off; mid() gives
    // an empty text for a shorter one.
    xml.Text(QStringLiteral("ZYRN_Serial"), settings.DeviceSerial.mid(19));
    xml.Text(QStringLiteral("ZYRN_Firmware"), settings.DeviceVersion.mid(15));
    xml.Close();
    return xml.ToUtf8();
}

void WriteConfigFile(const QString &fileName, TConfigSettings &settings, const QDateTime &now) {
    // Changing settings here keeps the caller's copy equal to what the file records; the change
    // stays even when the write below throws.
    if (settings.LastResourceFile.isEmpty())
        settings.LastResourceFile = QLatin1String(NO_FILE);
    WriteFileAtomically(fileName, ConfigDocument(settings, now));
}

TConfigFileValues ReadConfigFile(const QString &fileName) {
    QString error;
    // ReadRegularFile refuses what is not a regular file or exceeds MAX_XML_FILE_BYTES and leaves
    // the reason in error; the message names the path first.
    const std::optional<QByteArray> data = ReadRegularFile(fileName, MAX_XML_FILE_BYTES, error);
    if (!data)
        throw std::runtime_error(
            QStringLiteral("Can not read \"%1\": %2").arg(fileName, error).toStdString());
    return ParseConfigXml(*data, fileName);
}

TConfigFileValues ParseConfigXml(const QByteArray &data, const QString &fileName) {
    QDomDocument doc;
    QString error;
    // Depth 2 admits only the root and its settings; a deeper or otherwise refused document throws
    // here, before any value is taken.
    if (!ParseXmlBounded(data, CONFIG_FILE_DEPTH, doc, error))
        throw std::runtime_error(
            QStringLiteral("Can not read \"%1\": %2").arg(fileName, error).toStdString());
    const QDomElement root = doc.documentElement();
    // Every field starts empty and is filled by element name, so a missing element yields nothing
    // and ApplyConfigValues leaves that setting as it is.
    TConfigFileValues v;
    v.CfgVersion = ChildText(root, "CfgVersion");
    v.TimeSaved = ChildText(root, "TimeSaved");
    v.ComPort = ChildText(root, "ComPort");
    v.AutoSave = ChildText(root, "AutoSave");
    v.StartLoadResource = ChildText(root, "Start_Load_Resource");
    v.EditBoxSend = ChildText(root, "EditBoxSend");
    v.ErrNote = ChildText(root, "ErrNote");
    v.BreakOnSendError = ChildText(root, "BreakOnSendError");
    v.SessionRangeCheck = ChildText(root, "SessionRangeCheck");
    v.Randomise = ChildText(root, "Randomise");
    v.Extras = ChildText(root, "Extras");
    v.HideWarning = ChildText(root, "HideWarning");
    v.Hints = ChildText(root, "Hints");
    v.SessionDir = ChildText(root, "SessionDir");
    v.LastResourceFile = ChildText(root, "LastResourceFile");
    v.MouseWheelDivisor = ChildText(root, "MouseWheelDivisor");
    v.SleepTimeGet = ChildText(root, "SleepTimeGet__20");
    v.SleepTimeSend = ChildText(root, "SleepTimeGSend__40");
    v.ZyrnSerial = ChildText(root, "ZYRN_Serial");
    v.ZyrnFirmware = ChildText(root, "ZYRN_Firmware");
    return v;
}

bool ConfigYes(const QString &text) {
    return text == QLatin1String("Yes");
}

// Example: "-20" gives 0, "999" gives 400, "250" gives 250, "abc" gives previous; an over-long
// digit string stops growing in WholeNumber and clamps to 400.
int MouseWheelPosition(const QString &text, int previous) {
    const auto n = WholeNumber(text);
    if (!n)
        return previous;
    return static_cast<int>(std::clamp<qint64>(*n, MOUSE_WHEEL_MIN, MOUSE_WHEEL_MAX));
}

int SleepTimeFromText(const QString &text, int previous) {
    const auto n = WholeNumber(text);
    // Example with previous 20: " 35 " gives 35, while "-1", "3000000000" (above the int maximum)
    // and an empty text all give 20.
    if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
        return previous;
    return static_cast<int>(*n);
}

QString LastResourceFromText(const QString &text) {
    return text == QLatin1String(NO_FILE) ? QString() : text;
}

QString SessionDirAfterRead(const QString &current, const std::optional<QString> &stored,
                            const QString &dataFolder) {
    // The placeholder wins over a stored directory: with dataFolder "/data/" the result is
    // "/data/Sessions" whatever the file holds. Otherwise a stored text, even an empty one,
    // replaces current.
    if (current == QLatin1String(SESSION_DIR_PLACEHOLDER))
        return dataFolder + QStringLiteral("Sessions");
    return stored ? *stored : current;
}

void ApplyConfigValues(const TConfigFileValues &values, TConfigSettings &settings,
                       const QString &dataFolder,
                       const std::function<void(const TConfigSettings &)> &afterComPort) {
    // afterComPort sees the settings with only the new port applied, because it runs before any
    // box or other value is taken from the file.
    if (values.ComPort) {
        settings.ComPort = *values.ComPort;
        if (afterComPort)
            afterComPort(settings);
    }
    // A present element with any text other than "Yes" (for example "yes" or an empty text) clears
    // the box; a missing one leaves it.
    const auto box = [](const std::optional<QString> &text, bool &checked) {
        if (text)
            checked = ConfigYes(*text);
    };
    box(values.AutoSave, settings.AutoSave);
    box(values.StartLoadResource, settings.StartLoadResource);
    box(values.EditBoxSend, settings.EditBoxSend);
    box(values.ErrNote, settings.ErrNote);
    box(values.BreakOnSendError, settings.BreakOnSendError);
    box(values.SessionRangeCheck, settings.SessionRangeCheck);
    box(values.Randomise, settings.Randomise);
    box(values.Extras, settings.Extras);
    box(values.HideWarning, settings.HideWarning);
    box(values.Hints, settings.HintsOff);
    // This runs even when the file has no SessionDir, because a placeholder must still become the
    // data folder's Sessions directory.
    settings.SessionDir = SessionDirAfterRead(settings.SessionDir, values.SessionDir, dataFolder);
    if (values.LastResourceFile)
        settings.LastResourceFile = LastResourceFromText(*values.LastResourceFile);
    if (values.MouseWheelDivisor)
        settings.MouseWheelDivisor = *values.MouseWheelDivisor;
    if (values.SleepTimeGet)
        settings.SleepTimeGet = SleepTimeFromText(*values.SleepTimeGet, settings.SleepTimeGet);
    if (values.SleepTimeSend)
        settings.SleepTimeSend = SleepTimeFromText(*values.SleepTimeSend, settings.SleepTimeSend);
}
