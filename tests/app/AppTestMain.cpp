#include "GuardedApplication.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A window that is given no library folder of its own keeps its library in the test
    // location, never in the user's data location.
    QStandardPaths::setTestModeEnabled(true);
    TGuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
