/*
 * Gathers candidate serial port paths in a fixed order without duplicates. Matching "/dev" names
 * come first, sorted by name. Then come other ports Qt reports, sorted, except on macOS. Last come
 * the entries of the port-dirs list.
 */
#include "PortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QtGlobal>

namespace {

// A folder that does not exist adds nothing. An empty pattern list takes every entry.
void AddEntries(QStringList &out, const QString &folder, const QStringList &patterns) {
    QDir dir(folder);
    if (!dir.exists())
        return;
    // Devices, links and files; no sub-folders.
    const QStringList names =
        dir.entryList(patterns, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.absoluteFilePath(name);
        if (!out.contains(path))
            out << path;
    }
}

void AddPortDirs(QStringList &out, const QString &portDirs) {
    const QStringList items = portDirs.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QFileInfo info(item);
        // A wildcard is only looked for in the last path part. For example, "/dev/ttyX*" lists
        // "/dev" with the pattern "ttyX*".
        const bool wildcard = info.fileName().contains(QLatin1Char('*')) ||
                              info.fileName().contains(QLatin1Char('?')) ||
                              info.fileName().contains(QLatin1Char('['));
        if (wildcard) {
            AddEntries(out, info.path(), {info.fileName()});
        } else if (info.exists() && !info.isDir()) {
            const QString path = info.absoluteFilePath();
            if (!out.contains(path))
                out << path;
        } else {
            // Folders, and names that do not exist, end up here. A missing one adds nothing,
            // because AddEntries returns.
            AddEntries(out, item, {});
        }
    }
}

} // namespace

QStringList ListSerialPorts(const QString &portDirs) {
    QStringList ports;
#if defined(Q_OS_MACOS)
    AddEntries(ports, QStringLiteral("/dev"), {QStringLiteral("cu.*")});
#else
    AddEntries(ports, QStringLiteral("/dev"),
               {QStringLiteral("ttyACM*"), QStringLiteral("ttyUSB*"), QStringLiteral("rfcomm*")});
    // Whatever else the system knows as a present serial port (on-board UARTs, other USB
    // drivers); the many "/dev/ttyS*" without hardware are not reported there.
    QStringList reported;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
#if defined(Q_OS_WIN)
        const QString path = info.portName(); // "COM3", as Windows users know their ports
#else
        const QString path = info.systemLocation();
#endif
        // A path already taken from "/dev" is skipped, so each port appears once.
        if (!path.isEmpty() && !ports.contains(path) && !reported.contains(path))
            reported << path;
    }
    reported.sort();
    ports += reported;
#endif
    AddPortDirs(ports, portDirs);
    return ports;
}

QStringList ListSerialPorts() {
    // The port-dirs list comes from the PORT_DIRS_ENV environment variable. When it is unset, the
    // list is empty and only the system ports are returned.
    return ListSerialPorts(qEnvironmentVariable(PORT_DIRS_ENV));
}
