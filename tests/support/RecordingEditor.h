#pragma once

#include "ElementEditor.h"

#include <vector>

class TSession;

// An editor for tests: records what the Edit page asks it to show and whether editing is
// allowed.
class TRecordingEditor : public IElementEditor {
public:
    explicit TRecordingEditor(TElementKind kind) : EditorKind(kind) {}

    struct TShown {
        int Index;
        const TSession *Session;
    };

    TElementKind Kind() const override { return EditorKind; }
    void ShowElement(int index, TSession &session) override { Shown.push_back({index, &session}); }
    void AllowEditing(bool allow) override { Allowed.push_back(allow); }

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
