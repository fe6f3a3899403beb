/*
 * Keeps one session's slot lists and runs each operation on every kind through ForEachKind, or on
 * one kind through ForKind, which picks the list by element type. The constructor fills each list
 * with SlotCount(kind) elements and then builds their names. Later calls rebuild values and value
 * strings from line text, copy or swap slots through CopyTo and SwapTo, or take another session's
 * content while keeping this session's checking flags and sinks.
 */
#include "Session.h"

TSession::TSession() {
    ForEachKind([](TElementKind kind, auto &elements) {
        // Each element is constructed from its slot number k, counting from 0.
        elements.reserve(static_cast<std::size_t>(SlotCount(kind)));
        for (int k = 0; k < SlotCount(kind); ++k)
            elements.emplace_back(k);
    });
    BuildNames();
}

void TSession::BuildNames() {
    ForEachKind([](TElementKind, auto &elements) {
        for (auto &e : elements)
            e.BuildName();
    });
}

void TSession::SetErrChk(bool on) {
    ForEachKind([on](TElementKind, auto &elements) {
        for (auto &e : elements)
            e.ErrChk = on;
    });
}

void TSession::SetMessageSink(const TMessageSink &sink) {
    ForEachKind([&sink](TElementKind, auto &elements) {
        for (auto &e : elements)
            e.Sink = sink;
    });
}

void TSession::TakeContent(const TSession &src) {
    ForEachKind([&src](TElementKind, auto &dst) {
        using Element = typename std::decay_t<decltype(dst)>::value_type;
        const std::vector<Element> &from = src.ListOf<Element>();
        // Only slots that both sessions hold are taken; any extra slots of this session stay as
        // they were.
        for (std::size_t i = 0; i < dst.size() && i < from.size(); ++i) {
            // The whole-element assignment below overwrites ErrChk and Sink, so they are saved
            // first and put back after it; the sink is moved out and back rather than copied.
            const bool errChk = dst[i].ErrChk;
            TMessageSink sink = std::move(dst[i].Sink);
            dst[i] = from[i];
            dst[i].ErrChk = errChk;
            dst[i].Sink = std::move(sink);
        }
    });
}

void TSession::CopyLine(const TStrLine &src, TStrLine &dst) {
    dst.Text = src.Text;
    dst.LineNum = src.LineNum;
    dst.ValNum = src.ValNum;
    dst.LineStart = src.LineStart;
    dst.FitValues(); // the values themselves are not copied; the next parse fills them
}

void TSession::CopySlot(TElementKind kind, int source, int target) {
    ForKind(kind, [this, source, target](auto &elements) {
        // at() throws std::out_of_range for a slot outside the list before CopyTo runs, so no
        // element is touched then.
        CopyTo(elements.at(std::size_t(source)), elements.at(std::size_t(target)));
    });
}

void TSession::SwapSlots(TElementKind kind, int a, int b) {
    ForKind(kind, [this, a, b](auto &elements) {
        SwapTo(elements.at(std::size_t(a)), elements.at(std::size_t(b)));
    });
}

void TSession::BuildSessionValues(bool silent) {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        BuildValues(kind, silent);
}

void TSession::BuildValues(TElementKind kind, bool silent) {
    ForKind(kind, [silent](auto &elements) {
        for (auto &e : elements)
            e.BuildValList(silent);
    });
}

void TSession::BuildSessionStrings() {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        BuildStrings(kind);
}

void TSession::BuildStrings(TElementKind kind) {
    ForKind(kind, [](auto &elements) {
        for (auto &e : elements)
            e.BuildValString();
    });
}

void TSession::BuildElementString(TElementKind kind, int slot) {
    ForKind(kind, [slot](auto &elements) { elements.at(std::size_t(slot)).BuildValString(); });
}

QString TSession::LineText(TElementKind kind, int slot) const {
    return ForKind(kind, [slot](const auto &elements) {
        const auto &e = elements.at(std::size_t(slot));
        // e is a const reference, so the test is against const TPreset &; a preset has Lines and
        // no Line, and the discarded branch is never instantiated for it.
        if constexpr (std::is_same_v<decltype(e), const TPreset &>)
            return QString();
        else
            return e.Line.Text;
    });
}
