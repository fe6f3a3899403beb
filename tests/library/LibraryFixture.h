#pragma once

#include "FileContent.h"
#include "LibraryDatabase.h"
#include "LibraryScan.h"
#include "Session.h"
#include "SessionFile.h"
#include "SessionLines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

// A library database in a temporary folder and a folder of session files to scan.
class LibraryFixture : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    QString DbFolder = Temp.path() + QStringLiteral("/data");
    QString Sessions = Temp.path() + QStringLiteral("/Sessions");
    std::unique_ptr<TLibraryDatabase> Db;
    std::atomic<bool> NoCancel{false};

    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        QDir().mkpath(Sessions);
        Open();
    }

    void Open() {
        Db.reset();
        Db = std::make_unique<TLibraryDatabase>(DbFolder);
    }

    TScanReport Scan(const QStringList &folders = {}) {
        return ScanLibrary(*Db, folders.isEmpty() ? QStringList{Sessions} : folders, NoCancel);
    }

    // A session whose pattern 21 + i carries Name and steps that start with First.
    static TSession WithPattern(int i, const QString &name, int first) {
        return SessionWithPattern(i, name, first);
    }

    // Writes session to path and gives the file a time of its own, so that a rewrite within
    // the same millisecond still counts as a change.
    static void Write(const QString &path, const TSession &session, int secondsAgo = 0) {
        static int tick = 0;
        WriteAll(path, SessionDocument(session, {}, {}, QDateTime::currentDateTime()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(++tick - secondsAgo - 1000),
                      QFileDevice::FileModificationTime);
    }

    TLibrarySearch Find(const QString &text, TMarkFilter marks = TMarkFilter::NotHidden,
                        const QString &tag = {}) {
        TLibraryQuery q;
        q.Text = text;
        q.Marks = marks;
        q.Tag = tag;
        return Db->Index().Search(q);
    }
};
