#pragma once

#include "ElementKind.h"

class TSession;

// What the Edit page asks of the editor of one element kind. An editor reads from and writes
// to the element inside the session; edits always go to the workspace's DeviceSession at the
// selected slot of its kind.
class IElementEditor {
public:
    virtual ~IElementEditor() = default;

    virtual TElementKind Kind() const = 0;
    // Shows element index (from 0) of session: after a slot click the working session, after a
    // resource click the resource session.
    virtual void ShowElement(int index, TSession &session) = 0;
    // Editing on or off (the Edit page's CanIEdit). The editor shows its randomiser and extra
    // controls only while editing is allowed and the settings ask for them.
    virtual void AllowEditing(bool allow) = 0;
};
