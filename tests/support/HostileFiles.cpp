/*
 * Builds session and configuration files that a reader must refuse, with the reason text each is
 * expected to give. The XML makers put a generated body between Head and Tail, so each file begins
 * like a real one; GoodSessionText gives a valid factory session that WriteEdited and
 * PatternsTwice change by regular expression or by splicing. Each table row's Make creates its
 * file at the caller's path and returns whether that worked, and RefusalText turns a row into the
 * full refusal message.
 */
#include "HostileFiles.h"

#include "Session.h"
#include "SessionFile.h"
#include "TestSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The first lines of the file, up to and including the root's first child's start tag; Tail
// closes them.
QByteArray Head(THostileRoot root) {
    return root == THostileRoot::Session ? QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                      "<ZYRN_Session_v1.0>\n<ZYRN_Info>\n")
                                         : QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                      "<ZYRN_Config>\n<ComPort>\n");
}

QByteArray Tail(THostileRoot root) {
    return root == THostileRoot::Session ? QByteArray("</ZYRN_Info>\n</ZYRN_Session_v1.0>\n")
                                         : QByteArray("</ComPort>\n</ZYRN_Config>\n");
}

} // namespace

QByteArray DeepXml(THostileRoot root, int depth) {
    // All start tags come before all end tags, so depth 2 gives <a><a></a></a> and a large depth
    // is one long run of opening tags.
    return Head(root) + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) +
           Tail(root);
}

QByteArray ManyAttributesXml(THostileRoot root, int count) {
    QByteArray tag("<a");
    // Names are distinct and values empty: count 3 gives <a a0="" a1="" a2=""/>.
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    return Head(root) + tag + "/>" + Tail(root);
}

QByteArray EntityXml(THostileRoot root, int uses) {
    QByteArray head = Head(root);
    head.insert(head.indexOf('\n'), "<!DOCTYPE x [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>");
    return head + QByteArray("&e;").repeated(uses) + Tail(root);
}

QByteArray WideXml(THostileRoot root, int count) {
    return Head(root) + QByteArray("<a/>").repeated(count) + Tail(root);
}

bool MakeSparseFile(THostileRoot root, const QString &path, qint64 size) {
    QFile f(path);
    // Only the head is written; resize then extends the file to size bytes without writing them,
    // and a failed open stops before anything is written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Head(root)) > 0 &&
           f.resize(size);
}

std::function<bool(const QString &)> WriteHostile(const QByteArray &text) {
    // text is captured by value, so the maker can run later and more than once; a short write
    // counts as failure.
    return [text](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
}

QByteArray GoodSessionText() {
    TSession factory;
    return SessionDocument(factory, QStringLiteral("ZYRN ver test"),
                           QStringLiteral("The ZYRN serial# = TEST"),
                           QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)));
}

namespace {

// The good text with a second "Patterns" section after the first, of 20 other names and values.
QByteArray PatternsTwice() {
    TSession other;
    // Each pattern gets a name and first step from its index, so this section differs from the
    // good one; pattern 0 becomes "Second 21".
    for (TPattern &p : other.Patterns) {
        p.Name = QStringLiteral("Second %1").arg(p.Index + 21);
        p.Steps[0] = p.Index;
        p.BuildValString();
    }
    const QByteArray otherText = SessionDocument(other, {}, {}, QDateTime());
    const QByteArray end = "  </Patterns>\n";
    // The section is cut from its own document, from the indented start tag through the end tag
    // and its line break, then inserted right after the first section's end in the good text.
    const qsizetype from = otherText.indexOf("  <Patterns>");
    const QByteArray second = otherText.mid(from, otherText.indexOf(end) + end.size() - from);
    QByteArray text = GoodSessionText();
    return text.insert(text.indexOf(end) + end.size(), second);
}

// The good text with every match of Pattern replaced.
std::function<bool(const QString &)> WriteEdited(const char *pattern, const char *with) {
    QString text = QString::fromUtf8(GoodSessionText());
    // DotMatchesEverythingOption lets . span lines, so a greedy pattern like
    // <Preset_5>.*</Preset_5> drops a whole multi-line section, and a leading \s* also drops the
    // break and indent before it.
    text.replace(QRegularExpression(QString::fromLatin1(pattern),
                                    QRegularExpression::DotMatchesEverythingOption),
                 QString::fromLatin1(with));
    return WriteHostile(text.toUtf8());
}

} // namespace

std::vector<THostileCase> BadSessionFiles() {
    const auto write = WriteHostile;
    const QByteArray good = GoodSessionText();
    // "missing" makes nothing and returns true, so the path stays absent; "cut short" ends the
    // good text where its Rhythms section would start. In "value that is no number" the captured
    // prefix runs from <Preset_3> to its first &lt;PreL02- without crossing </Preset_3>, and only
    // the digits after it become x7. Rows for a missing section also carry a heading.
    return {
        {"deep", write(DeepXml(THostileRoot::Session, 200000)),
         "its elements are nested deeper than 3 levels (line 4, column 6)"},
        {"one level too deep", write(DeepXml(THostileRoot::Session, 2)),
         "its elements are nested deeper than 3 levels (line 4, column 6)"},
        {"attributes", write(ManyAttributesXml(THostileRoot::Session, 200000)),
         "a tag has more than 64 attributes (line 4)"},
        // A quote in a comment or in text does not hide the attributes of a later tag.
        {"attributes after quotes",
         write(ManyAttributesXml(THostileRoot::Session, 200000)
                   .replace("<a ", "<!-- <x \" --> <![CDATA[ <y ' ]]> <?z \" ?>\n<a ")),
         "a tag has more than 64 attributes (line 5)"},
        {"entities", write(EntityXml(THostileRoot::Session, 100000)),
         "it has a document type declaration (line 1), which the file never has"},
        {"wide", write(WideXml(THostileRoot::Session, 100000)),
         "it has more than 10000 elements (line 4, column 39996)"},
        {"huge",
         [](const QString &path) {
             // 16 * 1024 * 1024 + 1 = 16777217 bytes, one byte over the 16 MiB the reason names.
             return MakeSparseFile(THostileRoot::Session, path, 16 * 1024 * 1024 + 1);
         },
         "it is larger than 16 MiB, far more than the file can hold"},
        {"pipe", MakeNamedPipe, "it is a named pipe, not a regular file"},
        {"missing", [](const QString &) { return true; }, "the file does not exist"},
        {"folder", [](const QString &path) { return QDir().mkdir(path); },
         "it is a folder, not a file"},
        {"symbolic link loop", [](const QString &path) { return MakeSymbolicLink(path, path); },
         "its symbolic links lead round in a loop"},
        {"no session file", write("just some text\nwith lines\n"),
         "line 1 lacks the XML declaration"},
        {"another version", WriteEdited("ZYRN_Session_v1\\.0", "ZYRN_Session_v2.0"),
         "line 2 lacks \"<ZYRN_Session_v1.0>\" (another version or no session file)"},
        {"cut short", write(good.left(good.indexOf("  <Rhythms>"))),
         "Premature end of document. (line 163, column 0)"},
        {"information incomplete", WriteEdited("\\s*<Date_Saved>[^<]*</Date_Saved>", ""),
         "the section \"ZYRN_Info\" is incomplete"},
        {"preset missing", WriteEdited("\\s*<Preset_5>.*</Preset_5>", ""),
         "the section \"Preset_5\" is missing", "Error in getting Preset_5"},
        {"patterns missing", WriteEdited("\\s*<Patterns>.*</Patterns>", ""),
         "the section \"Patterns\" is missing", "Error in getting Pattern"},
        {"rhythms missing", WriteEdited("\\s*<Rhythms>.*</Rhythms>", ""),
         "the section \"Rhythms\" is missing", "Error in getting Rhythms"},
        {"chord sequences missing", WriteEdited("\\s*<ChordSeq>.*</ChordSeq>", ""),
         "the section \"ChordSeq\" is missing", "Error in getting Chord Sequences"},
        {"patterns twice", write(PatternsTwice()),
         "the section \"Patterns\" appears more than once"},
        {"chord sequences incomplete", WriteEdited("\\s*<CSeq_5>[^<]*</CSeq_5>", ""),
         "the section \"ChordSeq\" is incomplete"},
        {"empty value line", WriteEdited("<Patn_5>[^<]*</Patn_5>", "<Patn_5/>"),
         "Pattern 25, line 1: \"\" is not a valid integer"},
        {"value that is no number",
         WriteEdited("(<Preset_3>(?:(?!</Preset_3>).)*?&lt;PreL02-)\\d+", "\\1x7"),
         "Preset 3, line 2: \"x7\" is not a valid integer"},
    };
}

QString RefusalText(const THostileCase &c, const QString &fileName) {
    // With a heading the result is two lines, the heading and then the "Error in reading the
    // session file" line with the reason; without one, only that second line.
    const QString text = QStringLiteral("Error in reading the session file \"%1\": %2")
                             .arg(fileName, QString::fromUtf8(c.Reason));
    return c.Heading ? QString::fromUtf8(c.Heading) + QLatin1Char('\n') + text : text;
}
