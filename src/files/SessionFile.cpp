#include "SessionFile.h"

#include "AtomicWrite.h"
#include "TimeStamp.h"
#include "XmlFileRead.h"
#include "XmlLineWriter.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <vector>

namespace {

// Root, section, element: a session file has no deeper elements.
constexpr int SESSION_FILE_DEPTH = 3;

// A folder is not a session file, neither for the check nor for the backup question.
bool FileExists(const QString &fileName) {
    const QFileInfo fi(fileName);
    return fi.exists() && !fi.isDir();
}

// Reads one line but keeps at most the first `cap` bytes of it, so that a large file without
// line breaks is not read into memory as a whole.
QByteArray ReadLineCapped(QFile &file, qint64 cap) {
    QByteArray line = file.readLine(cap + 1);
    if (line.endsWith('\n'))
        return line;
    while (!file.atEnd()) {
        const QByteArray rest = file.readLine(cap + 1);
        if (rest.isEmpty() || rest.endsWith('\n'))
            break;
    }
    return line;
}

std::vector<QDomElement> ChildElements(const QDomElement &parent) {
    std::vector<QDomElement> children;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children.push_back(e);
    return children;
}

QString SessionFileLabel(const QString &fileName) {
    return QStringLiteral("Name: ") + (fileName.size() > 100 ? fileName.right(100) : fileName);
}

void ReadFailed(IDialogs &dialogs, const QString &fileName, const QString &reason) {
    dialogs.Message(QStringLiteral("Error in reading the session file \"") +
                    QFileInfo(fileName).fileName() + QStringLiteral("\": ") + reason);
}

void Incomplete(IDialogs &dialogs, const QString &section) {
    dialogs.Message(QStringLiteral("Error in getting ") + section +
                    QStringLiteral(": the section is incomplete"));
}

// Reads one of the sections "Patterns", "Rhythms", "ChordSeq": the shared dump header, then
// per element its name and line text. False when reading has to stop.
template <class Element>
bool ReadListSection(const QDomElement &root, const QString &tag, const QString &missingMessage,
                     const QString &sectionName, std::vector<Element> &elements, int count,
                     IDialogs &dialogs) {
    const QDomElement section = root.firstChildElement(tag);
    if (section.isNull()) {
        dialogs.Message(missingMessage);
        return false;
    }
    const std::vector<QDomElement> children = ChildElements(section);
    if (children.empty()) {
        Incomplete(dialogs, sectionName);
        return false;
    }
    const QString dumpHeader = children[0].text();
    for (Element &e : elements)
        e.DumpHeader = dumpHeader;
    for (int i = 0; i < count && i < static_cast<int>(elements.size()); ++i) {
        const std::size_t nameAt = 1 + 2 * static_cast<std::size_t>(i);
        if (nameAt + 1 >= children.size()) {
            Incomplete(dialogs, sectionName);
            return false;
        }
        elements[i].Name = children[nameAt].text();
        elements[i].Line.Text = children[nameAt + 1].text();
    }
    return true;
}

bool ReadSections(const QDomElement &root, TSession &session, IDialogs &dialogs) {
    for (int n = 1; n <= PRESET_NUM && n <= static_cast<int>(session.Presets.size()); ++n) {
        const QString tag = QStringLiteral("Preset_") + QString::number(n);
        const QDomElement section = root.firstChildElement(tag);
        if (section.isNull()) {
            dialogs.Message(QStringLiteral("Error in getting Preset_") + QString::number(n));
            return false;
        }
        TPreset &preset = session.Presets[n - 1];
        const std::vector<QDomElement> children = ChildElements(section);
        if (children.size() < 2 + preset.Lines.size()) {
            Incomplete(dialogs, tag);
            return false;
        }
        preset.Name = children[0].text();
        preset.DumpHeader = children[1].text();
        for (std::size_t k = 0; k < preset.Lines.size(); ++k)
            preset.Lines[k].Text = children[2 + k].text();
    }
    return ReadListSection(root, QStringLiteral("Patterns"),
                           QStringLiteral("Error in getting Pattern"), QStringLiteral("Patterns"),
                           session.Patterns, PATTERN_NUM, dialogs) &&
           ReadListSection(root, QStringLiteral("Rhythms"),
                           QStringLiteral("Error in getting Rhythms"), QStringLiteral("Rhythms"),
                           session.Rhythms, RHYTHM_NUM, dialogs) &&
           ReadListSection(
               root, QStringLiteral("ChordSeq"), QStringLiteral("Error in getting Chord Sequences"),
               QStringLiteral("Chord Sequences"), session.ChordSeqs, CHORDSEQ_NUM, dialogs);
}

bool IsBlank(const QString &name) {
    for (const QChar c : name)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

void SetNameOrFallback(QString &name, const QString &fallback) {
    const QString safe = XmlSafeText(name);
    name = IsBlank(safe) ? fallback : safe;
}

} // namespace

int CheckXMLFile(const QString &FileName) {
    if (!FileExists(FileName))
        return -2;
    QFile file;
    QString error;
    const auto readError = [&error]() {
        std::cout << "CheckXMLFile handling error occurred. Details: " << error.toStdString()
                  << std::endl;
        return 0;
    };
    if (!OpenRegularFile(FileName, MAX_XML_FILE_BYTES, file, error))
        return readError();
    constexpr qint64 cap = 64 * 1024;
    static const char *const required[3] = {XML_DECLARATION, "<ZYRN_Session_v1.0>", "<ZYRN_Info>"};
    for (int line = 0; line < 3; ++line) {
        const QByteArray text = ReadLineCapped(file, cap);
        if (file.error() != QFileDevice::NoError) {
            error = file.errorString();
            return readError();
        }
        if (!text.contains(required[line]))
            return line + 1;
    }
    return 0;
}

QString BackupFileName(const QString &FileName) {
    // Only the file's own name changes, and never into itself: "Test.ses" gives "Test.bak", but
    // "Old.bak" (or "Old.BAK", the same name on a case-insensitive disk) and names of three
    // characters or fewer get ".bak" appended.
    const QString name = QFileInfo(FileName).fileName();
    if (name.size() > 3) {
        const QString replaced = name.left(name.size() - 3) + QStringLiteral("bak");
        if (replaced.compare(name, Qt::CaseInsensitive) != 0)
            return FileName.left(FileName.size() - 3) + QStringLiteral("bak");
    }
    return FileName + QStringLiteral(".bak");
}

TSessionFileInfo ReadXMLToMemo(const QString &FileName, TSession &Session, IDialogs &Dialogs) {
    QString error;
    const std::optional<QByteArray> data = ReadRegularFile(FileName, MAX_XML_FILE_BYTES, error);
    if (!data) {
        TSessionFileInfo info;
        info.Name = SessionFileLabel(FileName);
        ReadFailed(Dialogs, FileName, error);
        return info;
    }
    return ReadSessionXml(*data, FileName, Session, Dialogs);
}

TSessionFileInfo ReadSessionXml(const QByteArray &Data, const QString &FileName, TSession &Session,
                                IDialogs &Dialogs) {
    TSessionFileInfo info;
    info.Name = SessionFileLabel(FileName);
    QDomDocument doc;
    QString error;
    if (!ParseXmlBounded(Data, SESSION_FILE_DEPTH, doc, error)) {
        ReadFailed(Dialogs, FileName, error);
        return info;
    }

    const QDomElement root = doc.documentElement();
    info.Type = QStringLiteral("Type: ") + root.tagName();
    const std::vector<QDomElement> about = ChildElements(root.firstChildElement());
    const auto aboutText = [&about](std::size_t i) {
        return i < about.size() ? about[i].text() : QString();
    };
    info.Version = QStringLiteral("Created on ZYRN Version: ") + aboutText(0);
    info.Serial = QStringLiteral("Created on ZYRN Serial: ") + aboutText(1);
    info.Date = QStringLiteral("Creation Date: ") + aboutText(2);
    if (about.size() < 3) {
        Incomplete(Dialogs, QStringLiteral("ZYRN_Info"));
        return info;
    }
    info.InfoRead = true;
    info.Complete = ReadSections(root, Session, Dialogs);
    return info;
}

std::optional<TSessionFileInfo> LoadSessionFile(const QString &FileName, TSession &Session,
                                                IDialogs &Dialogs) {
    if (CheckXMLFile(FileName) != 0)
        return std::nullopt;
    TSessionFileInfo info = ReadXMLToMemo(FileName, Session, Dialogs);
    Session.BuildSessionValues(true);
    return info;
}

void ApplyNameFallbacks(TSession &Session) {
    for (std::size_t i = 0; i < Session.Presets.size(); ++i)
        SetNameOrFallback(Session.Presets[i].Name, QStringLiteral("Preset %1").arg(i + 1));
    for (std::size_t i = 0; i < Session.Patterns.size(); ++i)
        SetNameOrFallback(Session.Patterns[i].Name, QStringLiteral("Pattern %1").arg(i + 21));
    for (std::size_t i = 0; i < Session.Rhythms.size(); ++i)
        SetNameOrFallback(Session.Rhythms[i].Name, QStringLiteral("Rhythm %1").arg(i + 21));
    for (std::size_t i = 0; i < Session.ChordSeqs.size(); ++i)
        SetNameOrFallback(Session.ChordSeqs[i].Name, QStringLiteral("Chord Seq %1").arg(i + 1));
}

namespace {

template <class Element>
void WriteListSection(TXmlLineWriter &xml, const QString &tag, const QString &prefix,
                      const std::vector<Element> &elements) {
    xml.Open(tag);
    xml.Text(prefix + QLatin1Char('0'), elements.empty() ? QString() : elements[0].DumpHeader);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        xml.Text(QStringLiteral("Name"), elements[i].Name);
        xml.Text(prefix + QString::number(i + 1), elements[i].Line.Text);
    }
    xml.Close();
}

} // namespace

QByteArray SessionDocument(const TSession &Session, const QString &DeviceVersion,
                           const QString &DeviceSerial, const QDateTime &Saved) {
    TXmlLineWriter xml;
    xml.Open(QLatin1String(FILE_VERSION));
    xml.Open(QStringLiteral("ZYRN_Info"));
    xml.Text(QStringLiteral("Version"), DeviceVersion);
    xml.Text(QStringLiteral("Serial"), DeviceSerial);
    xml.Text(QStringLiteral("Date_Saved"), TimeStamp(Saved));
    xml.Close();
    for (std::size_t n = 0; n < Session.Presets.size(); ++n) {
        const TPreset &preset = Session.Presets[n];
        xml.Open(QStringLiteral("Preset_") + QString::number(n + 1));
        xml.Text(QStringLiteral("Name"), preset.Name);
        xml.Text(QStringLiteral("Line_0"), preset.DumpHeader);
        for (std::size_t k = 0; k < preset.Lines.size(); ++k)
            xml.Text(QStringLiteral("Line_") + QString::number(k + 1), preset.Lines[k].Text);
        xml.Close();
    }
    WriteListSection(xml, QStringLiteral("Patterns"), QStringLiteral("Patn_"), Session.Patterns);
    WriteListSection(xml, QStringLiteral("Rhythms"), QStringLiteral("Rhym_"), Session.Rhythms);
    WriteListSection(xml, QStringLiteral("ChordSeq"), QStringLiteral("CSeq_"), Session.ChordSeqs);
    xml.Close();
    return xml.ToUtf8();
}

TSaveResult CreateXML(const QString &FileName, TSession &Session, IDialogs &Dialogs,
                      const QString &DeviceVersion, const QString &DeviceSerial,
                      const QDateTime &Now) {
    QString backup;
    if (FileExists(FileName)) {
        if (!Dialogs.Question(QStringLiteral("Warning: file exists..."),
                              QStringLiteral("The File \"") + QFileInfo(FileName).fileName() +
                                  QStringLiteral("\" exists.\n I will make a backup of the file. "
                                                 "OK?")))
            return TSaveResult::Declined;
        backup = BackupFileName(FileName);
        if (FileExists(backup) &&
            !Dialogs.Question(QStringLiteral("Warning: backup file exists..."),
                              QStringLiteral("The backup file \"") + backup +
                                  QStringLiteral("\" exists.\n Shall I delete it to make a "
                                                 "new backup?")))
            return TSaveResult::Declined;
    }
    // The session takes the fallback names only once they are in the file.
    TSession named = Session;
    ApplyNameFallbacks(named);
    const QByteArray document = SessionDocument(named, DeviceVersion, DeviceSerial, Now);
    if (backup.isEmpty()) {
        WriteFileAtomically(FileName, document);
    } else {
        try {
            ReplaceFileKeepingBackup(FileName, document, backup);
        } catch (const EFileWrite &e) {
            if (!e.AtBackup())
                throw;
            Dialogs.Message(QStringLiteral("ERROR: Can not rename file.\nExiting file saving\n") +
                            QString::fromStdString(e.what()));
            return TSaveResult::RenameFailed;
        }
    }
    ApplyNameFallbacks(Session);
    return TSaveResult::Written;
}
