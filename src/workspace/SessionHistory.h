#pragma once

#include "ElementKind.h"

#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <array>
#include <functional>
#include <vector>

class TSession;

// What one slot element holds as text: the name, the dump header and the value lines. Values
// and layer objects follow from the lines.
struct TElementTexts {
    QString Name;
    QString DumpHeader;
    QStringList Lines;

    bool operator==(const TElementTexts &other) const {
        return Lines == other.Lines && Name == other.Name && DumpHeader == other.DumpHeader;
    }
    bool operator!=(const TElementTexts &other) const { return !(*this == other); }
};

// The working session as the history sees it: every slot element, the session file's name,
// whether a fetch is still unsaved, and the position in the history this content is.
struct TWorkingState {
    std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT>
        Elements; // by TElementKind, slot order
    QString FileName;
    bool FetchedUnsaved = false;
    quint64 Position = 0;
};

struct TElementChange {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0;
    TElementTexts Before;
    TElementTexts After;
};

// The slot elements of session as texts.
std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> CaptureElements(const TSession &session);
// The elements that differ between before and after, in kind and slot order.
std::vector<TElementChange>
DiffElements(const std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> &before,
             const std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT> &after);
// Writes state into session's element slot of kind and derives its values from the lines
// (silently: the lines were read and repaired when they first came in). A line that does not
// parse leaves the values it could not read as they were.
void WriteElement(TSession &session, TElementKind kind, int slot, const TElementTexts &state);

// One undoable step of the working session: the elements it changed, before and after, the
// file name and fetch state around it, and the history positions it leads from and to. Apply writes
// one side back; the first redo (when the stack takes the step) is skipped, since the change has
// already been made.
class TSessionStep : public QUndoCommand {
public:
    using TApply = std::function<void(const TSessionStep &step, bool undo)>;

    TSessionStep(const QString &text, const QString &mergeKey, std::vector<TElementChange> changes,
                 const TWorkingState &before, const TWorkingState &after, TApply apply);

    void undo() override;
    void redo() override;
    // Steps with the same non-empty merge key (one gesture) become one.
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const std::vector<TElementChange> &Changes() const { return ElementChanges; }
    QString FileName(bool undo) const { return undo ? FileBefore : FileAfter; }
    bool FetchedUnsaved(bool undo) const { return undo ? FetchedBefore : FetchedAfter; }
    bool ChangesFile() const { return FileBefore != FileAfter; }
    // The position the step leads from (undone) or to (done); a step that a later one joined
    // leads to that one's position.
    quint64 Position(bool undo) const { return undo ? PositionBefore : PositionAfter; }

private:
    QString Key;
    std::vector<TElementChange> ElementChanges;
    QString FileBefore, FileAfter;
    bool FetchedBefore = false, FetchedAfter = false;
    quint64 PositionBefore = 0, PositionAfter = 0;
    TApply Apply;
    bool Done = true;
};
