#include "GuardedApplication.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // The windows open on a Full HD screen, where the main window has its design size (the
    // offscreen platform's own screen is smaller); the window tests try smaller screens in
    // processes of their own.
    QTemporaryDir screenDir;
    QFile screen(screenDir.filePath(QStringLiteral("screen.json")));
    if (screen.open(QIODevice::WriteOnly) &&
        screen.write("{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":1920,"
                     "\"height\":1080,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}") > 0) {
        screen.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A window that is given no library folder of its own keeps its library in the test
    // location, never in the user's data location.
    QStandardPaths::setTestModeEnabled(true);
    TGuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
