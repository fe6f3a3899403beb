#include "ModifierKeys.h"

void TModifierKeys::KeyDown(Qt::KeyboardModifiers Mods) {
    if (Mods & Qt::ShiftModifier)
        ShiftDown = true;
    if (Mods & Qt::AltModifier)
        AltDown = true;
    if (Mods & Qt::ControlModifier)
        ControlDown = true;
}

void TModifierKeys::KeyUp(Qt::KeyboardModifiers Mods) {
    if (!(Mods & Qt::ShiftModifier))
        ShiftDown = false;
    if (!(Mods & Qt::AltModifier))
        AltDown = false;
    if (!(Mods & Qt::ControlModifier))
        ControlDown = false;
}

void TModifierKeys::Clear() {
    ShiftDown = false;
    ControlDown = false;
    AltDown = false;
}

QString TModifierKeys::Caption(const QString &BaseCaption) const {
    QString caption = BaseCaption;
    if (ShiftDown)
        caption += QStringLiteral(" - Shift");
    if (ControlDown)
        caption += QStringLiteral(" - Control");
    if (AltDown)
        caption += QStringLiteral(" - Alt");
    return caption;
}

std::array<QString, ELEMENT_KIND_COUNT> TModifierKeys::StoreCaptions() const {
    if (ShiftDown)
        return {QStringLiteral("Send this Pre to Buf"), QStringLiteral("Send Pattns to Buf"),
                QStringLiteral("Send Rhythms to Buf"), QStringLiteral("Send this Seq to Buf")};
    return {QStringLiteral("Store All Presets"), QStringLiteral("Store All Patterns"),
            QStringLiteral("Store All Rhythms "), QStringLiteral("Store All Sequences")};
}
