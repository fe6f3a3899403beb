#pragma once

#include "QtPrinters.h"

#include <QCoreApplication>
#include <memory>

// The serial port and child processes want a QCoreApplication; one is made on first use and
// kept for the whole test program.
inline void EnsureQtApp() {
    static int argc = 1;
    static char name[] = "device_tests";
    static char *argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
}
