#pragma once

#include "ElementKind.h"

#include <QString>
#include <Qt>
#include <array>

// The modifier keys held while the main window has the focus, and what the window shows for them:
// the title suffixes and the captions of the four store buttons.
class TModifierKeys {
public:
    bool ShiftDown = false;
    bool ControlDown = false;
    bool AltDown = false;

    // A key press sets the flags of the modifiers present; it never clears one.
    void KeyDown(Qt::KeyboardModifiers mods);
    // A key release clears the flags of the modifiers no longer present.
    void KeyUp(Qt::KeyboardModifiers mods);
    void Clear();

    QString Caption(const QString &baseCaption) const;
    // Captions of the preset, pattern, rhythm and chord sequence store buttons.
    std::array<QString, ELEMENT_KIND_COUNT> StoreCaptions() const;
};
