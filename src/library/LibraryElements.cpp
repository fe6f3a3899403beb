#include "LibraryElements.h"

#include "Session.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// Values of every line, as read, with the line count and each line's length in the key so
// that no two different lists of lines give the same bytes.
class TKeyBuilder {
public:
    explicit TKeyBuilder(TElementKind Kind) { Add(static_cast<qint32>(Kind)); }
    void AddLine(const TStrLine &Line) {
        Add(static_cast<qint32>(Line.Values.size()));
        for (int v : Line.Values)
            Add(v);
    }
    qint64 Key() {
        const QByteArray digest = Hash.result();
        return qFromLittleEndian<qint64>(digest.constData());
    }

private:
    void Add(qint32 v) {
        const qint32 le = qToLittleEndian(v);
        Hash.addData(QByteArrayView(reinterpret_cast<const char *>(&le), sizeof le));
    }
    QCryptographicHash Hash{QCryptographicHash::Sha1};
};

template <class Element>
void AddListElements(std::vector<TElementRecord> &Records, TElementKind Kind,
                     const std::vector<Element> &Elements) {
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        const Element &e = Elements[i];
        TKeyBuilder key(Kind);
        key.AddLine(e.Line);
        Records.push_back(
            {Kind, static_cast<int>(i), e.Name, e.DumpHeader, {e.Line.Text}, key.Key()});
    }
}

} // namespace

std::vector<TElementRecord> ElementRecords(const TSession &Session) {
    std::vector<TElementRecord> records;
    records.reserve(Session.Presets.size() + Session.Patterns.size() + Session.Rhythms.size() +
                    Session.ChordSeqs.size());
    for (std::size_t i = 0; i < Session.Presets.size(); ++i) {
        const TPreset &p = Session.Presets[i];
        TKeyBuilder key(TElementKind::Preset);
        TElementRecord record{
            TElementKind::Preset, static_cast<int>(i), p.Name, p.DumpHeader, {}, 0};
        QStringList lines;
        for (const TStrLine &line : p.Lines) {
            key.AddLine(line);
            lines << line.Text;
        }
        record.Lines = lines.join(QLatin1Char('\n'));
        record.ContentKey = key.Key();
        records.push_back(std::move(record));
    }
    AddListElements(records, TElementKind::Pattern, Session.Patterns);
    AddListElements(records, TElementKind::Rhythm, Session.Rhythms);
    AddListElements(records, TElementKind::ChordSeq, Session.ChordSeqs);
    return records;
}

QString NameDescription(const QString &Name) {
    const qsizetype at = Name.indexOf(QLatin1String("//"));
    return at < 0 ? QString() : Name.mid(at + 2);
}
