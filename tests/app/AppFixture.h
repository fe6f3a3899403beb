#pragma once

#include "AtomicWrite.h"
#include "HelpTab.h"
#include "LinkWait.h"
#include "MainWindow.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"
#include "SettingsTab.h"
#include "SetupPage.h"
#include "SharePage.h"

#include <QDateTime>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A main window over a temporary Documents folder with scripted dialogs.
class AppFixture : public ::testing::Test {
protected:
    QTemporaryDir Documents;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TfMain> Window;

    QString DocsPath = Documents.path();
    // How often the window looks at the serial ports (0: never), for windows made from now on.
    int PortWatchMs = 0;
    // "Back up the ZYRN when it has changed" for windows made from now on: off, so that a test
    // of another command does not meet a backup running in the background.
    bool BackupWhenChanged = false;

    QString DataFolder() const { return DocsPath + QStringLiteral("/ZYRN_Files/"); }
    QString ConfigPath() const { return DataFolder() + QStringLiteral("Config.xml"); }
    // The window's Qt settings (snapshots, verification): one file per test.
    QString QtSettingsFile() const { return DocsPath + QStringLiteral("/ZYRN Library.conf"); }
    // The window's library database: one per test, beside (not in) the Documents folder.
    QString LibraryFolder() const { return DocsPath + QStringLiteral("/.library"); }

    void MakeDataFolder() { QDir().mkpath(DataFolder() + QStringLiteral("Sessions")); }

    void WriteFile(const QString &path, const QByteArray &data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    static QByteArray ReadFile(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Writes session as the session file name in the data folder's "Sessions"; its path.
    QString WriteSessionFile(const TSession &session, const QString &name) const {
        const QString path = DataFolder() + QStringLiteral("Sessions/") + name;
        WriteFileAtomically(path, SessionDocument(session, {}, {}, QDateTime::currentDateTime()));
        return path;
    }
    // A whole-session send alone: no snapshot before it, no verification after it.
    static void SendWithoutSnapshotOrVerify(TfMain &w) {
        TRestoreSettings plain;
        plain.Snapshot = plain.Verify = false;
        w.Settings().SetRestore(plain);
    }

    TfMain &MakeWindow() {
        TAppEnvironment env;
        env.DocumentsFolder = DocsPath;
        env.DonationUrl = QStringLiteral("https://donate.invalid/");
        env.ForumUrl = QStringLiteral("https://forum.invalid/");
        env.QtSettingsFile = QtSettingsFile();
        env.LibraryFolder = LibraryFolder();
        // A window without its data folder ends at start-up: it is left without the file.
        if (QFileInfo(DataFolder()).isDir()) {
            QSettings settings(QtSettingsFile(), QSettings::IniFormat);
            settings.setValue(QLatin1String(BACKUP_WHEN_CHANGED_KEY), BackupWhenChanged);
        }
        env.PortWatchMs = PortWatchMs;
        Window = std::make_unique<TfMain>(Dialogs, env);
        return *Window;
    }

    // A control of the window, found by its object name.
    template <class T> T *Control(const char *name) const {
        return Window ? Window->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    TfMain &StartWindow() {
        MakeWindow().FormActivate();
        Settle(); // the connection tried at start-up
        return *Window;
    }

    // Runs the event loop until the window's device command in progress (and what follows it)
    // is over: the window starts them and returns at once.
    void Settle() {
        if (!Window)
            return;
        ASSERT_TRUE(WaitUntil([this] { return !Window->Commands().Busy(); }));
    }
};
