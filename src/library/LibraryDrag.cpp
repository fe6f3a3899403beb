/*
 * Turns library results picked for a drag into elements read from their session files. Only the
 * first picked element's kind is carried. Each file is read once, its element records are computed
 * again, and an element is taken only when its slot still has the content key the library found.
 * Everything left out is counted or described in the result.
 */
#include "LibraryDrag.h"

#include "LibraryRead.h"
#include "SessionCompare.h"

#include <QFileInfo>
#include <QHash>
#include <map>

namespace {

template <class Element>
void Take(std::vector<Element> &to, const std::vector<Element> &from, int slot) {
    to.push_back(from[static_cast<std::size_t>(slot)]);
}

} // namespace

TLibraryCarry CarryElements(const std::vector<TLibraryElement> &picked) {
    TLibraryCarry carry;
    if (picked.empty())
        return carry;
    const TElementKind kind = picked.front().Kind;
    carry.Elements.Kind = kind;
    std::map<QString, TLibraryRead> files;
    for (const TLibraryElement &e : picked) {
        if (e.Kind != kind) {
            ++carry.OtherKinds;
            continue;
        }
        auto it = files.find(e.File);
        // Files are keyed by path, so five picks from one file read it once, and a file that can
        // not be read gives each of its picks the same reason.
        if (it == files.end())
            it = files.emplace(e.File, ReadLibrarySession(e.File)).first;
        const QString where = ElementLabel(e.Kind, e.Slot) + QStringLiteral(" of \"") +
                              QFileInfo(e.File).fileName() + QLatin1Char('"');
        const TLibraryRead &read = it->second;
        if (!read.Session) {
            carry.Problems << where + QStringLiteral(": ") + read.Reason;
            continue;
        }
        const std::vector<TElementRecord> records = ElementRecords(*read.Session);
        bool same = false;
        for (const TElementRecord &r : records)
            if (r.Kind == e.Kind && r.Slot == e.Slot)
                same = r.ContentKey == e.ContentKey;
        if (!same) {
            carry.Problems << where + QStringLiteral(": the file changed since it was indexed");
            continue;
        }
        const TSession &s = *read.Session;
        WithElementType(kind, [&](auto type) {
            using Element = typename decltype(type)::Element;
            Take(carry.Elements.ListOf<Element>(), s.ListOf<Element>(), e.Slot);
        });
    }
    return carry;
}
