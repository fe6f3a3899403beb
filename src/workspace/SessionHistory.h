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

// The working session as the history sees it: every slot element, the session file's name and
// label text, and whether a fetch is still unsaved.
struct TWorkingState {
    std::array<std::vector<TElementTexts>, ELEMENT_KIND_COUNT>
        Elements; // by TElementKind, slot order
    QString FileName;
    QString FileText;
    bool FetchedUnsaved = false;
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

// One undoable step of the working session: the elements it changed, before and after, and the
// file name, label and fetch state around it. Apply writes one side back; the first redo (when
// the stack takes the step) is skipped, since the change has already been made.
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
    QString FileText(bool undo) const { return undo ? TextBefore : TextAfter; }
    bool FetchedUnsaved(bool undo) const { return undo ? FetchedBefore : FetchedAfter; }
    bool ChangesFile() const { return FileBefore != FileAfter || TextBefore != TextAfter; }

private:
    QString Key;
    std::vector<TElementChange> ElementChanges;
    QString FileBefore, FileAfter, TextBefore, TextAfter;
    bool FetchedBefore = false, FetchedAfter = false;
    TApply Apply;
    bool Done = true;
};
