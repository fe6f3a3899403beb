#pragma once

#include "ElementEditor.h"

#include <vector>

class TSession;

// An editor for tests: records what the Edit page asks it to show and whether editing is
// allowed.
class TRecordingEditor : public IElementEditor {
public:
    explicit TRecordingEditor(TElementKind Kind) : EditorKind(Kind) {}

    struct TShown {
        int Index;
        const TSession *Session;
    };

    TElementKind Kind() const override { return EditorKind; }
    void ShowElement(int Index, TSession &Session) override { Shown.push_back({Index, &Session}); }
    void AllowEditing(bool Allow) override { Allowed.push_back(Allow); }

    bool EditingAllowed() const { return Allowed.empty() || Allowed.back(); }
    void Clear() {
        Shown.clear();
        Allowed.clear();
    }

    std::vector<TShown> Shown;
    std::vector<bool> Allowed;

private:
    TElementKind EditorKind;
};
