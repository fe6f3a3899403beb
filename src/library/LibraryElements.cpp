/*
 * Builds the records the library keeps for each slot element of a session, with a content key
 * hashed from the values of its lines. Presets hash all of their lines; patterns, rhythms and
 * chord sequences hash their one line. Names and dump headers stay out of the key, so a renamed or
 * moved element keeps its key.
 */
#include "LibraryElements.h"

#include "Session.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>

namespace {

// Values of every line, as read, with the line count and each line's length in the key so
// that no two different lists of lines give the same bytes.
class TKeyBuilder {
public:
    // The kind goes in first, so a pattern and a rhythm with equal values still get different
    // keys.
    explicit TKeyBuilder(TElementKind kind) { Add(static_cast<qint32>(kind)); }
    void AddLine(const TStrLine &line) {
        // The value count comes before the values: lines {1,2},{3} hash as 2,1,2,1,3 and lines
        // {1},{2,3} as 1,1,2,2,3, so these two never give the same bytes.
        Add(static_cast<qint32>(line.Values.size()));
        for (int v : line.Values)
            Add(v);
    }
    qint64 Key() {
        const QByteArray digest = Hash.result();
        // The key is the first 8 bytes of the SHA-1 digest, read as little-endian, so it is the
        // same on every machine.
        return qFromLittleEndian<qint64>(digest.constData());
    }

private:
    void Add(qint32 v) {
        const qint32 le = qToLittleEndian(v);
        // Each value is hashed as 4 little-endian bytes, whatever the host's byte order.
        Hash.addData(QByteArrayView(reinterpret_cast<const char *>(&le), sizeof le));
    }
    QCryptographicHash Hash{QCryptographicHash::Sha1};
};

template <class Element>
void AddListElements(std::vector<TElementRecord> &records, TElementKind kind,
                     const std::vector<Element> &elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element &e = elements[i];
        TKeyBuilder key(kind);
        key.AddLine(e.Line);
        records.push_back(
            {kind, static_cast<int>(i), e.Name, e.DumpHeader, {e.Line.Text}, key.Key()});
    }
}

} // namespace

std::vector<TElementRecord> ElementRecords(const TSession &session) {
    std::vector<TElementRecord> records;
    records.reserve(session.Presets.size() + session.Patterns.size() + session.Rhythms.size() +
                    session.ChordSeqs.size());
    for (std::size_t i = 0; i < session.Presets.size(); ++i) {
        const TPreset &p = session.Presets[i];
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
    AddListElements(records, TElementKind::Pattern, session.Patterns);
    AddListElements(records, TElementKind::Rhythm, session.Rhythms);
    AddListElements(records, TElementKind::ChordSeq, session.ChordSeqs);
    return records;
}

const std::vector<qint64> &FactoryContentKeys() {
    // The factory session is built and hashed only once, on the first call; later calls return the
    // same sorted list.
    static const std::vector<qint64> keys = [] {
        std::vector<qint64> all;
        for (const TElementRecord &r : ElementRecords(TSession()))
            all.push_back(r.ContentKey);
        std::sort(all.begin(), all.end());
        // Factory elements that share values give one key, so each key appears once, as the binary
        // search on a sorted list expects.
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return keys;
}

QString NameDescription(const QString &name) {
    const qsizetype at = name.indexOf(QLatin1String("//"));
    // "Bass//warm" gives "warm", "a//b//c" gives "b//c", and a name without "//" gives an empty
    // text.
    return at < 0 ? QString() : name.mid(at + 2);
}
