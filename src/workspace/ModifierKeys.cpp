/*
 * Tracks which modifier keys are held from the window's key events and builds the title suffixes
 * and store-button captions from those three flags. KeyDown only sets flags, KeyUp only clears
 * them, and Clear resets all three.
 */
#include "ModifierKeys.h"

void TModifierKeys::KeyDown(Qt::KeyboardModifiers mods) {
    if (mods & Qt::ShiftModifier)
        ShiftDown = true;
    if (mods & Qt::AltModifier)
        AltDown = true;
    if (mods & Qt::ControlModifier)
        ControlDown = true;
}

void TModifierKeys::KeyUp(Qt::KeyboardModifiers mods) {
    // mods is the set still held after the release, so any modifier missing from it is cleared.
    if (!(mods & Qt::ShiftModifier))
        ShiftDown = false;
    if (!(mods & Qt::AltModifier))
        AltDown = false;
    if (!(mods & Qt::ControlModifier))
        ControlDown = false;
}

void TModifierKeys::Clear() {
    ShiftDown = false;
    ControlDown = false;
    AltDown = false;
}

QString TModifierKeys::Caption(const QString &baseCaption) const {
    QString caption = baseCaption;
    // Suffixes are appended in the order Shift, Control, Alt: "Main" with Shift and Alt held
    // becomes "Main - Shift - Alt".
    if (ShiftDown)
        caption += QStringLiteral(" - Shift");
    if (ControlDown)
        caption += QStringLiteral(" - Control");
    if (AltDown)
        caption += QStringLiteral(" - Alt");
    return caption;
}

std::array<QString, ELEMENT_KIND_COUNT> TModifierKeys::StoreCaptions() const {
    // The four captions are in element-kind order (preset, pattern, rhythm, chord sequence), and
    // only Shift changes them.
    if (ShiftDown)
        return {QStringLiteral("Send this Pre to Buf"), QStringLiteral("Send Pattns to Buf"),
                QStringLiteral("Send Rhythms to Buf"), QStringLiteral("Send this Seq to Buf")};
    return {QStringLiteral("Store All Presets"), QStringLiteral("Store All Patterns"),
            QStringLiteral("Store All Rhythms "), QStringLiteral("Store All Sequences")};
}
