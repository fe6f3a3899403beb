#pragma once

#include "EditorContext.h"
#include "FakeTransport.h"
#include "LinkWait.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "UserInput.h"
#include "ValueBar.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// An editor of type E over a workspace, settings and a link to a scripted serial port, showing
// the working session's element in slot Slot of its kind, with editing allowed.
template <class E> class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting changes rewrite "Config.xml": into a folder of the test's own.
        Settings.SetDataFolder(Folder.path() + QLatin1Char('/'));
        Editor = std::make_unique<E>(Context, nullptr);
        Editor->resize(Editor->minimumSize());
    }

    std::unique_ptr<TZyrnLink> MakeLink() {
        auto transport = std::make_unique<TFakeTransport>();
        Port = transport.get();
        auto link = std::make_unique<TZyrnLink>(std::move(transport));
        link->Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        link->Settings().SleepTimeSend = 0;
        link->SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
        return link;
    }

    void ConnectLink() {
        Link->Connect(MAKE_ZYRN);
        ASSERT_TRUE(Link->Connected());
    }
    // Every send the device takes at once.
    void DeviceTakesEverything() {
        Port->Responder = [](const QByteArray &) {
            return TFakeTransport::Now(QByteArray("SUCCESS\r\n"));
        };
    }
    // Every send the device refuses.
    void DeviceRefusesEverything() {
        Port->Responder = [](const QByteArray &) {
            return TFakeTransport::Now(QByteArray("ERR\r\n"));
        };
    }

    void Show(TElementKind kind, int slot) {
        Workspace.SetCur(kind, slot);
        Workspace.AllowEditing(true);
        Editor->AllowEditing(true);
        Editor->ShowElement(slot, Workspace.DeviceSession());
    }
    void Lock() {
        Workspace.AllowEditing(false);
        Editor->AllowEditing(false);
    }
    void Hold(Qt::KeyboardModifiers mods) {
        Workspace.ClearKeys();
        Workspace.KeyDown(mods);
    }

    template <class T> T *Find(const QString &name) const {
        T *w = Editor->template findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    TValueBar *Bar(const char *prefix, int number) const {
        return Find<TValueBar>(QLatin1String(prefix) +
                               QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
    }

    // Mouse input as the user gives it.
    static void Press(QWidget *w, Qt::MouseButton button, QPoint at = {4, 4}) {
        MousePress(w, button, Qt::NoModifier, at);
    }
    static void Release(QWidget *w, Qt::MouseButton button, QPoint at = {4, 4}) {
        Mouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, Qt::NoModifier, at);
    }
    static void Click(QWidget *w, Qt::MouseButton button = Qt::LeftButton) {
        MouseClick(w, button, Qt::NoModifier, {4, 4});
    }
    static void Wheel(QWidget *w, int delta) { ::Wheel(w, delta, {4, 4}); }
    // The pointer moves over w to At (buttons held).
    static void MoveOver(QWidget *w, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
        Mouse(w, QEvent::MouseMove, Qt::NoButton, buttons, Qt::NoModifier, at);
    }

    // The lines written to the port that begin with prefix, once the sends asked for are over.
    QList<QByteArray> Sent(const char *prefix) const {
        WaitUntil([this] { return !Link->Busy(); });
        QList<QByteArray> lines;
        for (const QByteArray &w : Port->Written)
            if (w.startsWith(prefix))
                lines << w;
        return lines;
    }

    QTemporaryDir Folder;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TFakeTransport *Port = nullptr;
    std::unique_ptr<TZyrnLink> Link = MakeLink();
    TEditorContext Context{Workspace, Settings, *Link, Dialogs};
    std::unique_ptr<E> Editor;
};
