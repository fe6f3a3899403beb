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

const QString ROOT = QStringLiteral("ZYRN_Config");
// The root and its settings: the file has no deeper elements.
constexpr int CONFIG_FILE_DEPTH = 2;

// Parses an optional sign and ASCII digits (surrounding blanks allowed); values beyond the
// 64-bit range saturate, which is all the clamping callers need. Nothing for any other text.
std::optional<qint64> WholeNumber(const QString &text) {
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

std::optional<QString> ChildText(const QDomElement &root, const char *name) {
    const QDomElement e = root.firstChildElement(QLatin1String(name));
    if (e.isNull())
        return std::nullopt;
    return e.text();
}

} // namespace

QByteArray ConfigDocument(const TConfigSettings &Settings, const QDateTime &Now) {
    TXmlLineWriter xml;
    xml.Open(ROOT);
    xml.Text(QStringLiteral("CfgVersion"), QLatin1String(CFG_VERSION));
    xml.Text(QStringLiteral("TimeSaved"), TimeStamp(Now));
    xml.Text(QStringLiteral("ComPort"), Settings.ComPort);
    xml.Text(QStringLiteral("AutoSave"), ConfigYesNo(Settings.AutoSave));
    xml.Text(QStringLiteral("Start_Load_Resource"), ConfigYesNo(Settings.StartLoadResource));
    xml.Text(QStringLiteral("EditBoxSend"), ConfigYesNo(Settings.EditBoxSend));
    xml.Text(QStringLiteral("ErrNote"), ConfigYesNo(Settings.ErrNote));
    xml.Text(QStringLiteral("BreakOnSendError"), ConfigYesNo(Settings.BreakOnSendError));
    xml.Text(QStringLiteral("SessionRangeCheck"), ConfigYesNo(Settings.SessionRangeCheck));
    xml.Text(QStringLiteral("Randomise"), ConfigYesNo(Settings.Randomise));
    xml.Text(QStringLiteral("Extras"), ConfigYesNo(Settings.Extras));
    xml.Text(QStringLiteral("HideWarning"), ConfigYesNo(Settings.HideWarning));
    xml.Text(QStringLiteral("Hints"), ConfigYesNo(Settings.HintsOff));
    if (Settings.SessionDir != QLatin1String(SESSION_DIR_PLACEHOLDER))
        xml.Text(QStringLiteral("SessionDir"), Settings.SessionDir);
    xml.Text(QStringLiteral("LastResourceFile"), Settings.LastResourceFile.isEmpty()
                                                     ? QString::fromLatin1(NO_FILE)
                                                     : Settings.LastResourceFile);
    xml.Text(QStringLiteral("MouseWheelDivisor"), Settings.MouseWheelDivisor);
    xml.Text(QStringLiteral("SleepTimeGet__20"), QString::number(Settings.SleepTimeGet));
    xml.Text(QStringLiteral("SleepTimeGSend__40"), QString::number(Settings.SleepTimeSend));
    // The labels in front of the serial number and the firmware text are left off; mid() gives
    // an empty text for a shorter one.
    xml.Text(QStringLiteral("ZYRN_Serial"), Settings.DeviceSerial.mid(19));
    xml.Text(QStringLiteral("ZYRN_Firmware"), Settings.DeviceVersion.mid(15));
    xml.Close();
    return xml.ToUtf8();
}

void WriteConfigFile(const QString &FileName, TConfigSettings &Settings, const QDateTime &Now) {
    if (Settings.LastResourceFile.isEmpty())
        Settings.LastResourceFile = QLatin1String(NO_FILE);
    WriteFileAtomically(FileName, ConfigDocument(Settings, Now));
}

TConfigFileValues ReadConfigFile(const QString &FileName) {
    QString error;
    const std::optional<QByteArray> data = ReadRegularFile(FileName, MAX_XML_FILE_BYTES, error);
    if (!data)
        throw std::runtime_error(
            QStringLiteral("Can not read \"%1\": %2").arg(FileName, error).toStdString());
    return ParseConfigXml(*data, FileName);
}

TConfigFileValues ParseConfigXml(const QByteArray &Data, const QString &FileName) {
    QDomDocument doc;
    QString error;
    if (!ParseXmlBounded(Data, CONFIG_FILE_DEPTH, doc, error))
        throw std::runtime_error(
            QStringLiteral("Can not read \"%1\": %2").arg(FileName, error).toStdString());
    const QDomElement root = doc.documentElement();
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

bool ConfigYes(const QString &Text) {
    return Text == QLatin1String("Yes");
}

int MouseWheelPosition(const QString &Text, int Previous) {
    const auto n = WholeNumber(Text);
    if (!n)
        return Previous;
    return static_cast<int>(std::clamp<qint64>(*n, MOUSE_WHEEL_MIN, MOUSE_WHEEL_MAX));
}

int SleepTimeFromText(const QString &Text, int Previous) {
    const auto n = WholeNumber(Text);
    if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
        return Previous;
    return static_cast<int>(*n);
}

QString LastResourceFromText(const QString &Text) {
    return Text == QLatin1String(NO_FILE) ? QString() : Text;
}

QString SessionDirAfterRead(const QString &Current, const std::optional<QString> &Stored,
                            const QString &DataFolder) {
    if (Current == QLatin1String(SESSION_DIR_PLACEHOLDER))
        return DataFolder + QStringLiteral("Sessions");
    return Stored ? *Stored : Current;
}

void ApplyConfigValues(const TConfigFileValues &Values, TConfigSettings &Settings,
                       const QString &DataFolder,
                       const std::function<void(const TConfigSettings &)> &AfterComPort) {
    if (Values.ComPort) {
        Settings.ComPort = *Values.ComPort;
        if (AfterComPort)
            AfterComPort(Settings);
    }
    const auto box = [](const std::optional<QString> &text, bool &checked) {
        if (text)
            checked = ConfigYes(*text);
    };
    box(Values.AutoSave, Settings.AutoSave);
    box(Values.StartLoadResource, Settings.StartLoadResource);
    box(Values.EditBoxSend, Settings.EditBoxSend);
    box(Values.ErrNote, Settings.ErrNote);
    box(Values.BreakOnSendError, Settings.BreakOnSendError);
    box(Values.SessionRangeCheck, Settings.SessionRangeCheck);
    box(Values.Randomise, Settings.Randomise);
    box(Values.Extras, Settings.Extras);
    box(Values.HideWarning, Settings.HideWarning);
    box(Values.Hints, Settings.HintsOff);
    Settings.SessionDir = SessionDirAfterRead(Settings.SessionDir, Values.SessionDir, DataFolder);
    if (Values.LastResourceFile)
        Settings.LastResourceFile = LastResourceFromText(*Values.LastResourceFile);
    if (Values.MouseWheelDivisor)
        Settings.MouseWheelDivisor = *Values.MouseWheelDivisor;
    if (Values.SleepTimeGet)
        Settings.SleepTimeGet = SleepTimeFromText(*Values.SleepTimeGet, Settings.SleepTimeGet);
    if (Values.SleepTimeSend)
        Settings.SleepTimeSend = SleepTimeFromText(*Values.SleepTimeSend, Settings.SleepTimeSend);
}
