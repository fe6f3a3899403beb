/*
 * Gives comparison-view tests a workspace whose settings point into a temporary folder, scripted
 * dialogs, and a link to a fake serial transport, all bundled into an editor context. The static
 * helpers build element versions from any session, with a file origin by default. Working takes
 * its versions from the workspace's own session.
 */
#pragma once

#include "EditorContext.h"
#include "ElementVersion.h"
#include "FakeTransport.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A workspace with settings, scripted dialogs and a link to a scripted serial port: what the
// comparison views are given in the window.
class CompareFixture : public ::testing::Test {
protected:
    // The data folder is given with a trailing separator.
    void SetUp() override { Settings.SetDataFolder(Folder.path() + QLatin1Char('/')); }

    static std::unique_ptr<TZyrnLink> MakeLink() {
        auto link = std::make_unique<TZyrnLink>(std::make_unique<TFakeTransport>());
        // The configured port and the only port the lister reports are the same fake name, so the
        // link can find its port without hardware.
        link->Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        link->SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
        return link;
    }

    // The factory session with its line texts built.
    static TSession Factory() {
        TSession s;
        s.BuildSessionStrings();
        return s;
    }

    static TElementVersion Version(const TSession &s, TElementKind kind, int slot,
                                   TVersionOrigin origin = TVersionOrigin::File,
                                   const QString &source = QStringLiteral("B.ses")) {
        return VersionOf(s, kind, slot, source, origin);
    }
    TElementVersion Working(TElementKind kind, int slot) {
        // The working session is read at the moment of the call, so the version reflects any edits
        // made before it.
        return VersionOf(Workspace.DeviceSession(), kind, slot,
                         QStringLiteral("the working session"), TVersionOrigin::WorkingSession);
    }

    QTemporaryDir Folder;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    // Members are initialised in declaration order. Workspace needs Settings and Dialogs, and
    // Context needs Workspace, Settings, Link and Dialogs, so these declarations must stay in this
    // order.
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    std::unique_ptr<TZyrnLink> Link = MakeLink();
    TEditorContext Context{Workspace, Settings, *Link, Dialogs};
};
