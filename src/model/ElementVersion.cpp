/*
 * Moves an element's value-line texts and name between a TSession slot and a TElementVersion.
 * TSession::ForKind picks the element list for the kind, and the LinesOf and TakeLines overloads
 * separate presets, with ten lines, from kinds with a single Line.
 */
#include "ElementVersion.h"

#include "ConvertError.h"
#include "Session.h"

#include <type_traits>

namespace {

QStringList LinesOf(const TPreset &p) {
    QStringList lines;
    for (const TStrLine &line : p.Lines)
        lines << line.Text;
    return lines;
}

template <class Element> QStringList LinesOf(const Element &e) {
    return {e.Line.Text};
}

void TakeLines(TPreset &p, const QStringList &lines) {
    // QStringList::value gives an empty string past the end, so a list shorter than ten lines
    // blanks the preset's remaining lines.
    for (std::size_t i = 0; i < p.Lines.size(); ++i)
        p.Lines[i].Text = lines.value(static_cast<qsizetype>(i));
}

template <class Element> void TakeLines(Element &e, const QStringList &lines) {
    e.Line.Text = lines.value(0);
}

template <class Element> void SetMidOf(Element &e) {
    // Only patterns and rhythms have a mid value to refresh.
    if constexpr (std::is_same_v<Element, TPattern> || std::is_same_v<Element, TRhythm>)
        e.SetMid();
}

} // namespace

TElementVersion VersionOf(const TSession &session, TElementKind kind, int slot,
                          const QString &source, TVersionOrigin origin) {
    TElementVersion version;
    version.Kind = kind;
    version.Slot = slot;
    version.Source = source;
    version.Origin = origin;
    session.ForKind(kind, [&](const auto &elements) {
        // at() throws std::out_of_range for a slot outside the list.
        const auto &e = elements.at(static_cast<std::size_t>(slot));
        version.Lines = LinesOf(e);
        if (origin != TVersionOrigin::Device)
            version.Name = e.Name;
    });
    return version;
}

bool PutVersion(TSession &session, int slot, const TElementVersion &version) {
    return session.ForKind(version.Kind, [&](auto &elements) {
        auto &e = elements.at(static_cast<std::size_t>(slot));
        TakeLines(e, version.Lines);
        if (version.NameKnown())
            e.Name = version.Name;
        // The lines are re-headed for this slot before parsing, so a version found in another slot
        // takes this slot's header.
        e.ReHeadString();
        try {
            e.BuildValList(true);
        } catch (const EConvertError &) {
            // A parse fault skips SetMidOf, leaving the element as the parse left it.
            return false;
        }
        SetMidOf(e);
        return true;
    });
}
