#pragma once

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "Settings.h"
#include "Workspace.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// A workspace whose working session is shown and editable, as after a slot click.
class GridFixture : public ::testing::Test {
protected:
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};

    TSession &Device() { return Workspace.DeviceSession(); }
    TPreset &CurPreset() { return Device().Presets[std::size_t(Workspace.CurPreset())]; }
    TChordSeq &CurChordSeq() { return Device().ChordSeqs[std::size_t(Workspace.CurChordSeq())]; }

    void SelectPreset(int slot) {
        Workspace.SetShownSession(TSessionRole::Device);
        Workspace.SetCur(TElementKind::Preset, slot);
        Workspace.AllowEditing(true);
    }
    void SelectChordSeq(int slot) {
        Workspace.SetShownSession(TSessionRole::Device);
        Workspace.SetCur(TElementKind::ChordSeq, slot);
        Workspace.AllowEditing(true);
    }

    // The values of every line of a preset, line by line.
    static std::vector<std::vector<int>> Values(const TPreset &p) {
        std::vector<std::vector<int>> v;
        for (const TStrLine &line : p.Lines)
            v.push_back(line.Values);
        return v;
    }
    static QStringList Texts(const TPreset &p) {
        QStringList t;
        for (const TStrLine &line : p.Lines)
            t << line.Text;
        return t;
    }
    // Value Pos (from 0) of a line text, as written after its header.
    static QString TextValue(const TStrLine &line, int pos) {
        const QString body = line.Text.mid(line.LineStart).chopped(1);
        return body.split(QLatin1Char(',')).value(pos);
    }
};
