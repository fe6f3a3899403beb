#include "Session.h"

TSession::TSession() {
    ForEachKind([](TElementKind Kind, auto &Elements) {
        Elements.reserve(static_cast<std::size_t>(SlotCount(Kind)));
        for (int k = 0; k < SlotCount(Kind); ++k)
            Elements.emplace_back(k);
    });
    BuildNames();
}

void TSession::BuildNames() {
    ForEachKind([](TElementKind, auto &Elements) {
        for (auto &e : Elements)
            e.BuildName();
    });
}

void TSession::SetErrChk(bool On) {
    ForEachKind([On](TElementKind, auto &Elements) {
        for (auto &e : Elements)
            e.ErrChk = On;
    });
}

void TSession::SetMessageSink(const TMessageSink &Sink) {
    ForEachKind([&Sink](TElementKind, auto &Elements) {
        for (auto &e : Elements)
            e.Sink = Sink;
    });
}

void TSession::TakeContent(const TSession &Src) {
    ForEachKind([&Src](TElementKind, auto &Dst) {
        using Element = typename std::decay_t<decltype(Dst)>::value_type;
        const std::vector<Element> &from = Src.ListOf<Element>();
        for (std::size_t i = 0; i < Dst.size() && i < from.size(); ++i) {
            const bool errChk = Dst[i].ErrChk;
            TMessageSink sink = std::move(Dst[i].Sink);
            Dst[i] = from[i];
            Dst[i].ErrChk = errChk;
            Dst[i].Sink = std::move(sink);
        }
    });
}

void TSession::CopyLine(const TStrLine &Src, TStrLine &Dst) {
    Dst.Text = Src.Text;
    Dst.LineNum = Src.LineNum;
    Dst.ValNum = Src.ValNum;
    Dst.LineStart = Src.LineStart;
    Dst.FitValues(); // the values themselves are not copied; the next parse fills them
}

void TSession::CopySlot(TElementKind Kind, int Source, int Target) {
    ForKind(Kind, [this, Source, Target](auto &Elements) {
        CopyTo(Elements.at(std::size_t(Source)), Elements.at(std::size_t(Target)));
    });
}

void TSession::SwapSlots(TElementKind Kind, int A, int B) {
    ForKind(Kind, [this, A, B](auto &Elements) {
        SwapTo(Elements.at(std::size_t(A)), Elements.at(std::size_t(B)));
    });
}

void TSession::BuildSessionValues(bool Silent) {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        BuildValues(kind, Silent);
}

void TSession::BuildValues(TElementKind Kind, bool Silent) {
    ForKind(Kind, [Silent](auto &Elements) {
        for (auto &e : Elements)
            e.BuildValList(Silent);
    });
}

void TSession::BuildSessionStrings() {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        BuildStrings(kind);
}

void TSession::BuildStrings(TElementKind Kind) {
    ForKind(Kind, [](auto &Elements) {
        for (auto &e : Elements)
            e.BuildValString();
    });
}

void TSession::BuildElementString(TElementKind Kind, int Slot) {
    ForKind(Kind, [Slot](auto &Elements) { Elements.at(std::size_t(Slot)).BuildValString(); });
}

QString TSession::LineText(TElementKind Kind, int Slot) const {
    return ForKind(Kind, [Slot](const auto &Elements) {
        const auto &e = Elements.at(std::size_t(Slot));
        if constexpr (std::is_same_v<decltype(e), const TPreset &>)
            return QString();
        else
            return e.Line.Text;
    });
}
