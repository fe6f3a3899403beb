/*
 * Reads, checks and writes session files. Reading checks the first three lines, parses the XML
 * with a depth bound and rejects repeated sections. It then fills a staged session that starts
 * from the factory one: ReadSections copies names, dump headers and line texts, and BuildKind
 * turns each element's texts into values. The caller's session takes the staged content only when
 * every step succeeds, so a failed read leaves it as it was. Writing builds the whole document in
 * memory with SessionDocument, in the order the reader takes by position, and CreateXML stores it,
 * after asking about an existing file and its backup, either atomically or beside a backup.
 */
#include "SessionFile.h"

#include "AtomicWrite.h"
#include "ConvertError.h"
#include "SessionCompare.h"
#include "TimeStamp.h"
#include "XmlFileRead.h"
#include "XmlLineWriter.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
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
QByteArray ReadLineCapped(QIODevice &in, qint64 cap) {
    // A piece that ends in a newline is the whole line.
    QByteArray line = in.readLine(cap + 1);
    if (line.endsWith('\n'))
        return line;
    // The rest of an over-long line is read and dropped piece by piece until its newline or the
    // end, so the next call starts at the following line instead of inside this one.
    while (!in.atEnd()) {
        const QByteArray rest = in.readLine(cap + 1);
        if (rest.isEmpty() || rest.endsWith('\n'))
            break;
    }
    return line;
}

// The three-line check on an open device: 0, or the number of the first line that fails.
int CheckHead(QIODevice &in) {
    constexpr qint64 cap = 64 * 1024;
    static const char *const required[3] = {XML_DECLARATION, "<ZYRN_Session_v1.0>", "<ZYRN_Info>"};
    for (int line = 0; line < 3; ++line) {
        const QByteArray text = ReadLineCapped(in, cap);
        // This tests containment, not equality, so leading blanks, trailing text and the line
        // break still pass. Example: a second line of "<Other_Root>" gives 2, and the third line
        // is never read.
        if (!text.contains(required[line]))
            return line + 1;
    }
    return 0;
}

std::vector<QDomElement> ChildElements(const QDomElement &parent) {
    std::vector<QDomElement> children;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children.push_back(e);
    return children;
}

QString SessionFileLabel(const QString &fileName) {
    // Long paths keep only their last 100 characters, so the file name itself stays visible in the
    // label.
    return QStringLiteral("Name: ") + (fileName.size() > 100 ? fileName.right(100) : fileName);
}

QString SectionProblem(const QString &section, const char *what) {
    return QStringLiteral("the section \"%1\" is %2").arg(section, QLatin1String(what));
}

// Why the sections could not be read: the reason, and for a missing section the reader's own
// message for it, which leads the refusal.
struct TSectionProblem {
    QString Reason;
    QString Heading;
};

TSectionProblem MissingSection(const QString &section, const QString &heading) {
    return {SectionProblem(section, "missing"), heading};
}

TSectionProblem IncompleteSection(const QString &section) {
    return {SectionProblem(section, "incomplete"), QString()};
}

// A section holding one kind of element after their shared dump header.
struct TListSection {
    const char *Tag;
    const char *Heading; // when it is missing
};
constexpr TListSection PATTERNS_SECTION{"Patterns", "Error in getting Pattern"};
constexpr TListSection RHYTHMS_SECTION{"Rhythms", "Error in getting Rhythms"};
constexpr TListSection CHORDS_SECTION{"ChordSeq", "Error in getting Chord Sequences"};

QString PresetSection(std::size_t n) {
    return QStringLiteral("Preset_") + QString::number(n);
}

// Every section a session file holds once.
QStringList SectionNames(const TSession &session) {
    // The names match what SessionDocument writes: ZYRN_Info, Preset_1 up to the session's preset
    // count, then the three list sections. A Preset_ number above that count is not in the list
    // and is never read.
    QStringList names{QStringLiteral("ZYRN_Info")};
    for (std::size_t n = 1; n <= session.Presets.size(); ++n)
        names << PresetSection(n);
    for (const TListSection &section : {PATTERNS_SECTION, RHYTHMS_SECTION, CHORDS_SECTION})
        names << QLatin1String(section.Tag);
    return names;
}

// The first section the root holds more than once; empty when there is none. Reading one of
// them would leave the other unread without a word.
QString RepeatedSection(const QDomElement &root, const QStringList &sections) {
    QStringList seen;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (!sections.contains(tag))
            continue;
        if (seen.contains(tag))
            return tag;
        seen << tag;
    }
    return {};
}

// Fills the names, dump headers and line texts of the staged session from the document's
// sections. A missing or incomplete section is the problem returned; nothing when all were read.
template <class Element>
std::optional<TSectionProblem> ReadListSection(const QDomElement &root, const TListSection &list,
                                               std::vector<Element> &elements) {
    const QString tag = QLatin1String(list.Tag);
    // Only the first element with the tag is used; RepeatedSection has already refused a second
    // one.
    const QDomElement section = root.firstChildElement(tag);
    if (section.isNull())
        return MissingSection(tag, QLatin1String(list.Heading));
    const std::vector<QDomElement> children = ChildElements(section);
    // The section needs the dump header plus a Name and a line per element, so three elements need
    // at least 7 children; further children are ignored.
    if (children.size() < 1 + 2 * elements.size())
        return IncompleteSection(tag);
    // The one dump header is shared, so every element of the kind gets the same text.
    const QString dumpHeader = children[0].text();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i].DumpHeader = dumpHeader;
        elements[i].Name = children[1 + 2 * i].text();
        elements[i].Line.Text = children[2 + 2 * i].text();
    }
    return std::nullopt;
}

std::optional<TSectionProblem> ReadSections(const QDomElement &root, TSession &session) {
    // The number of presets and of lines per preset come from the staged session, not from the
    // file; the file must supply at least that many.
    for (std::size_t n = 0; n < session.Presets.size(); ++n) {
        const QString tag = PresetSection(n + 1);
        const QDomElement section = root.firstChildElement(tag);
        if (section.isNull())
            return MissingSection(tag, QStringLiteral("Error in getting ") + tag);
        TPreset &preset = session.Presets[n];
        const std::vector<QDomElement> children = ChildElements(section);
        // Example: a preset with 4 lines needs 6 children: Name, dump header, then the line texts
        // at indexes 2 to 5.
        if (children.size() < 2 + preset.Lines.size())
            return IncompleteSection(tag);
        preset.Name = children[0].text();
        preset.DumpHeader = children[1].text();
        for (std::size_t k = 0; k < preset.Lines.size(); ++k)
            preset.Lines[k].Text = children[2 + k].text();
    }
    // The list sections are read in the order Patterns, Rhythms, ChordSeq, and the first problem
    // stops the rest.
    std::optional<TSectionProblem> problem =
        ReadListSection(root, PATTERNS_SECTION, session.Patterns);
    if (!problem)
        problem = ReadListSection(root, RHYTHMS_SECTION, session.Rhythms);
    if (!problem)
        problem = ReadListSection(root, CHORDS_SECTION, session.ChordSeqs);
    return problem;
}

std::vector<TStrLine *> LinesOf(TPreset &preset) {
    std::vector<TStrLine *> lines;
    for (TStrLine &line : preset.Lines)
        lines.push_back(&line);
    return lines;
}
template <class Element> std::vector<TStrLine *> LinesOf(Element &element) {
    return {&element.Line};
}

// Builds the values of every element of one kind from its texts, as BuildSessionValues does,
// element by element so that a failure names its element and line. Short lines are completed
// from the values the element held before (the factory ones) and their texts rebuilt whole.
template <class Element>
bool BuildKind(std::vector<Element> &elements, TElementKind kind, bool silent,
               TSessionFileRead &read) {
    for (std::size_t slot = 0; slot < elements.size(); ++slot) {
        Element &element = elements[slot];
        const QString label = ElementLabel(kind, static_cast<int>(slot));
        const std::vector<TStrLine *> lines = LinesOf(element);
        std::vector<TStrLine *> shortLines;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            try {
                // TextValues may throw EConvertError; a line with fewer values than ValNum is only
                // noted here and rebuilt below.
                if (static_cast<int>(lines[k]->TextValues().size()) < lines[k]->ValNum)
                    shortLines.push_back(lines[k]);
            } catch (const EConvertError &e) {
                read.Failure = TReadFailure::BadValue;
                read.Reason = QStringLiteral("%1, line %2: %3")
                                  .arg(label)
                                  .arg(k + 1)
                                  .arg(QString::fromStdString(e.what()));
                return false;
            }
        }
        element.BuildValList(silent);
        for (TStrLine *line : shortLines)
            line->BuildValString(line->Text.left(line->LineStart));
        if (!shortLines.empty())
            read.ShortElements << label;
    }
    return true;
}

template <class Element>
void CheckLike(std::vector<Element> &staged, const std::vector<Element> &live) {
    // Only ErrChk is taken from the live session, slot by slot up to the shorter length;
    // everything else stays factory.
    for (std::size_t i = 0; i < staged.size() && i < live.size(); ++i)
        staged[i].ErrChk = live[i].ErrChk;
}

} // namespace

QString TSessionFileRead::ErrorText() const {
    if (Ok())
        return {};
    const QString text = QStringLiteral("Error in reading the session file \"") +
                         QFileInfo(File).fileName() + QStringLiteral("\": ") + Reason;
    // Example: the heading "Error in getting Rhythms" goes on its own line above "Error in reading
    // the session file "S.ses": the section "Rhythms" is missing". Only the file name appears, not
    // its folder.
    return Heading.isEmpty() ? text : Heading + QLatin1Char('\n') + text;
}

QString TSessionFileRead::ShortText() const {
    if (ShortElements.isEmpty())
        return {};
    return QStringLiteral("Too few values in %1 of \"%2\": the missing values are the factory "
                          "ones.")
        .arg(ShortElements.join(QStringLiteral(", ")), QFileInfo(File).fileName());
}

int CheckSessionHead(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return CheckHead(buffer);
}

// 0 passes, -2 is a missing file, and 1 to 3 name the first line that lacks its text; any other
// value gets the generic text.
QString CheckCodeText(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("looks like a session file");
    case -2:
        return QStringLiteral("the file does not exist");
    case 1:
        return QStringLiteral("line 1 lacks the XML declaration");
    case 2:
        return QStringLiteral("line 2 lacks \"<%1>\" (another version or no session file)")
            .arg(QLatin1String(FILE_VERSION));
    case 3:
        return QStringLiteral("line 3 lacks \"<ZYRN_Info>\"");
    }
    return QStringLiteral("unknown check result");
}

int CheckXMLFile(const QString &fileName) {
    QFile file;
    QString error;
    int errorNumber = 0;
    if (!OpenRegularFile(fileName, MAX_XML_FILE_BYTES, file, error, &errorNumber))
        return errorNumber == ENOENT ? -2 : 0; // the reader says what else is wrong
    const int code = CheckHead(file);
    // A read error during the check also gives 0 rather than a line number.
    return file.error() == QFileDevice::NoError ? code : 0;
}

QString BackupFileName(const QString &fileName) {
    // Only the file's own name changes, and never into itself: "Test.ses" gives "Test.bak", but
    // "Old.bak" (or "Old.BAK", the same name on a case-insensitive disk) and names of three
    // characters or fewer get ".bak" appended.
    const QString name = QFileInfo(fileName).fileName();
    // The last three characters are replaced whether or not they follow a dot. The path is cut
    // rather than the name, which gives the same result because the name ends the path.
    if (name.size() > 3) {
        const QString replaced = name.left(name.size() - 3) + QStringLiteral("bak");
        if (replaced.compare(name, Qt::CaseInsensitive) != 0)
            return fileName.left(fileName.size() - 3) + QStringLiteral("bak");
    }
    return fileName + QStringLiteral(".bak");
}

TSessionFileRead ReadXMLToMemo(const QString &fileName, TSession &session, bool silent) {
    QString error;
    int errorNumber = 0;
    // errorNumber separates a missing file (NotFound, with the same text as check code -2) from
    // any other failure, whose reason comes from the reader.
    const std::optional<QByteArray> data =
        ReadRegularFile(fileName, MAX_XML_FILE_BYTES, error, &errorNumber);
    if (!data) {
        TSessionFileRead read;
        read.File = fileName;
        if (errorNumber == ENOENT) {
            read.Failure = TReadFailure::NotFound;
            read.CheckCode = -2;
            read.Reason = CheckCodeText(-2);
        } else {
            read.Failure = TReadFailure::Unreadable;
            read.Reason = error;
        }
        return read;
    }
    return ReadSessionXml(*data, fileName, session, silent);
}

TSessionFileRead ReadSessionXml(const QByteArray &data, const QString &fileName, TSession &session,
                                bool silent) {
    TSessionFileRead read;
    read.File = fileName;
    // Each failure sets the reason and returns a copy of read as it stands, so fields set earlier,
    // such as CheckCode or Heading, go with it.
    const auto fail = [&read](TReadFailure failure, const QString &reason) {
        read.Failure = failure;
        read.Reason = reason;
        return read;
    };
    // The head check runs on the bytes before parsing, so a file of another kind is reported as
    // NotSessionFile rather than Malformed.
    read.CheckCode = CheckSessionHead(data);
    if (read.CheckCode != 0)
        return fail(TReadFailure::NotSessionFile, CheckCodeText(read.CheckCode));

    QDomDocument doc;
    QString error;
    if (!ParseXmlBounded(data, SESSION_FILE_DEPTH, doc, error))
        return fail(TReadFailure::Malformed, error);

    const QDomElement root = doc.documentElement();
    const QString repeated = RepeatedSection(root, SectionNames(session));
    if (!repeated.isEmpty())
        return fail(TReadFailure::Malformed,
                    QStringLiteral("the section \"%1\" appears more than once").arg(repeated));
    const QDomElement infoSection = root.firstChildElement();
    const std::vector<QDomElement> about = ChildElements(infoSection);
    if (about.size() < 3)
        return fail(TReadFailure::Incomplete, SectionProblem(infoSection.tagName(), "incomplete"));

    // The file is read into a session of its own, which starts from the factory session: what
    // the file does not say can never come from another file.
    TSession staged;
    CheckLike(staged.Presets, session.Presets);
    CheckLike(staged.Patterns, session.Patterns);
    CheckLike(staged.Rhythms, session.Rhythms);
    CheckLike(staged.ChordSeqs, session.ChordSeqs);
    // Unless silent, every repair message raised while the staged session is built is collected in
    // read.Repairs.
    if (!silent)
        staged.SetMessageSink([&read](const QString &text) { read.Repairs << text; });
    // For a missing section the reader's own heading goes into read before fail() copies it.
    if (const std::optional<TSectionProblem> problem = ReadSections(root, staged)) {
        read.Heading = problem->Heading;
        return fail(TReadFailure::Incomplete, problem->Reason);
    }
    // Presets are built first; the first failure stops the rest, and BuildKind has already set
    // Failure and Reason by then.
    if (!BuildKind(staged.Presets, TElementKind::Preset, silent, read) ||
        !BuildKind(staged.Patterns, TElementKind::Pattern, silent, read) ||
        !BuildKind(staged.Rhythms, TElementKind::Rhythm, silent, read) ||
        !BuildKind(staged.ChordSeqs, TElementKind::ChordSeq, silent, read)) {
        // A failed read reports neither short elements nor repairs, since none of the staged
        // values are kept.
        read.ShortElements.clear();
        read.Repairs.clear();
        return read;
    }

    read.Info.Name = SessionFileLabel(fileName);
    read.Info.Type = QStringLiteral("Type: ") + root.tagName();
    read.Info.Version = QStringLiteral("Created on ZYRN Version: ") + about[0].text();
    read.Info.Serial = QStringLiteral("Created on ZYRN Serial: ") + about[1].text();
    read.Info.Date = QStringLiteral("Creation Date: ") + about[2].text();
    // This is the only step that changes the caller's session, after every check has passed.
    session.TakeContent(staged);
    return read;
}

namespace {

bool IsBlank(const QString &name) {
    for (const QChar c : name)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

void SetNameOrFallback(QString &name, const QString &fallback) {
    // A name that is empty or only spaces after XmlSafeText takes the fallback; only the space
    // character counts as blank.
    const QString safe = XmlSafeText(name);
    name = IsBlank(safe) ? fallback : safe;
}

} // namespace

void ApplyNameFallbacks(TSession &session) {
    session.ForEachKind([](TElementKind kind, auto &elements) {
        for (std::size_t i = 0; i < elements.size(); ++i)
            SetNameOrFallback(elements[i].Name, FallbackName(kind, static_cast<int>(i)));
    });
}

namespace {

template <class Element>
void WriteListSection(TXmlLineWriter &xml, const QString &tag, const QString &prefix,
                      const std::vector<Element> &elements) {
    xml.Open(tag);
    // The dump header is written once, from the first element, which matches the reader giving all
    // elements the same header; with no elements it is written empty.
    xml.Text(prefix + QLatin1Char('0'), elements.empty() ? QString() : elements[0].DumpHeader);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        xml.Text(QStringLiteral("Name"), elements[i].Name);
        // Each element adds a Name child and a numbered line child, the pairs ReadListSection
        // takes at indexes 1+2i and 2+2i.
        xml.Text(prefix + QString::number(i + 1), elements[i].Line.Text);
    }
    xml.Close();
}

} // namespace

QByteArray SessionDocument(const TSession &session, const QString &deviceVersion,
                           const QString &deviceSerial, const QDateTime &saved) {
    TXmlLineWriter xml;
    xml.Open(QLatin1String(FILE_VERSION));
    xml.Open(QStringLiteral("ZYRN_Info"));
    // Version, Serial and Date_Saved must stay in this order, because the reader takes them by
    // position, not by name.
    xml.Text(QStringLiteral("Version"), deviceVersion);
    xml.Text(QStringLiteral("Serial"), deviceSerial);
    xml.Text(QStringLiteral("Date_Saved"), TimeStamp(saved));
    xml.Close();
    for (std::size_t n = 0; n < session.Presets.size(); ++n) {
        const TPreset &preset = session.Presets[n];
        // Preset_ numbers start at 1, as PresetSection builds them for reading; Name comes before
        // Line_0 here, the reverse of the list sections' order.
        xml.Open(QStringLiteral("Preset_") + QString::number(n + 1));
        xml.Text(QStringLiteral("Name"), preset.Name);
        xml.Text(QStringLiteral("Line_0"), preset.DumpHeader);
        for (std::size_t k = 0; k < preset.Lines.size(); ++k)
            xml.Text(QStringLiteral("Line_") + QString::number(k + 1), preset.Lines[k].Text);
        xml.Close();
    }
    WriteListSection(xml, QStringLiteral("Patterns"), QStringLiteral("Patn_"), session.Patterns);
    WriteListSection(xml, QStringLiteral("Rhythms"), QStringLiteral("Rhym_"), session.Rhythms);
    WriteListSection(xml, QStringLiteral("ChordSeq"), QStringLiteral("CSeq_"), session.ChordSeqs);
    xml.Close();
    return xml.ToUtf8();
}

TResult<TSaveResult, TSaveFailure> CreateXML(const QString &fileName, TSession &session,
                                             IDialogs &dialogs, const QString &deviceVersion,
                                             const QString &deviceSerial, const QDateTime &now) {
    QString backup;
    if (FileExists(fileName)) {
        if (!dialogs.Question(QStringLiteral("Warning: file exists..."),
                              QStringLiteral("The File \"") + QFileInfo(fileName).fileName() +
                                  QStringLiteral("\" exists.\n I will make a backup of the file. "
                                                 "OK?")))
            return TSaveResult::Declined;
        // Both questions come before anything is written; declining either leaves the files and
        // the session untouched.
        backup = BackupFileName(fileName);
        if (FileExists(backup) &&
            !dialogs.Question(QStringLiteral("Warning: backup file exists..."),
                              QStringLiteral("The backup file \"") + backup +
                                  QStringLiteral("\" exists.\n Shall I delete it to make a "
                                                 "new backup?")))
            return TSaveResult::Declined;
    }
    // The session takes the fallback names only once they are in the file.
    TSession named = session;
    // The fallbacks go to a copy first, so a failed write leaves the caller's names unchanged.
    ApplyNameFallbacks(named);
    const QByteArray document = SessionDocument(named, deviceVersion, deviceSerial, now);
    try {
        // With no existing file there is no backup to keep, so the plain atomic write is used;
        // otherwise ReplaceFileKeepingBackup is given the backup path.
        if (backup.isEmpty())
            WriteFileAtomically(fileName, document);
        else
            ReplaceFileKeepingBackup(fileName, document, backup);
    } catch (const EFileWrite &e) {
        const QString reason = QString::fromStdString(e.what());
        // AtBackup separates a failure while keeping the backup, reported as Backup with a leading
        // notice, from a failure in writing the document itself.
        if (!e.AtBackup())
            return TFailure<TSaveFailure>{TSaveFailure::Write, reason};
        return TFailure<TSaveFailure>{
            TSaveFailure::Backup,
            QStringLiteral("ERROR: Can not rename file.\nExiting file saving\n") + reason};
    }
    // Only after the write succeeded does the live session take the same fallback names the file
    // now holds.
    ApplyNameFallbacks(session);
    return TSaveResult::Written;
}
