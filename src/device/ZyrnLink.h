#pragma once

#include "Exchange.h"
#include "LinkResults.h"
#include "LinkSettings.h"
#include "Protocol.h"
#include "SerialTransport.h"
#include "TrafficLog.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TLinkJob;
struct TIdentityCheck;

// Modes of Connect.
enum class TConnectMode { Break = 0, Make = 1 };
inline constexpr TConnectMode MAKE_ZYRN = TConnectMode::Make;
inline constexpr TConnectMode BREAK_ZYRN = TConnectMode::Break;

// What opening or closing the port did; the notes are the window's messages about it.
struct TConnectResult {
    bool Connected = false;
    TLinkNotes Notes;
};

// The link to the ZYRN: it owns the port (behind ISerialTransport), the exchange with its
// timing, the traffic log and the settings, and it knows the connection and the identity of the
// device on the port. It knows nothing of windows and shows nothing.
//
// How it is used:
// - Settings(): the owner copies its settings in before it starts a command.
// - Connect opens or closes the port at once. Everything that talks to the device runs on the
//   event loop and reports when it is over: runs that take their time are TLinkJob objects
//   (TIdentifyJob, TFetchJob, TStoreJob, TRestoreJob) with progress, cancel and a result; single
//   exchanges (SendZYRN, GetStdData, MonitorRequest, ...) call back with their outcome.
// - Messages for the user come back in the results as notes; the window shows them as message
//   boxes, the command line prints them.
// - What a window follows comes as signals: the status line, the identity, the port list, the
//   busy and connected states, "looking for the port", a ZYRN found on a port, and the request
//   to quit. The traffic log (TrafficLog()) has signals of its own for the serial monitor.
//
// One thing talks to the device at a time: a run holds the link from start to end, and an
// exchange asked for meanwhile is refused (the results' Busy values).
class TZyrnLink : public QObject {
    Q_OBJECT
public:
    explicit TZyrnLink(std::unique_ptr<ISerialTransport> transport, QObject *parent = nullptr);
    ~TZyrnLink() override;

    TLinkSettings &Settings() { return Config; }
    const TLinkSettings &Settings() const { return Config; }
    TTrafficLog &TrafficLog() { return Log; }
    TLinkTiming &Timing() { return Exchanges.Timing(); }
    // The exchanges of the protocol, for the runs that hold the link.
    TProtocol &Protocol() { return Commands; }

    bool Connected() const { return IsConnected; }
    // A run holds the link, an exchange is in progress or a run waits for its turn.
    bool Busy() const;
    // The version line and serial text of the ZYRN on the open port; cleared when the port
    // closes or changes (IdentityCleared).
    QString DeviceVersion() const { return Version; }
    QString DeviceSerial() const { return Serial; } // "The ZYRN serial# = " + the number
    void SetIdentity(const QString &version, const QString &serial);
    void ClearIdentity();
    // A ZYRN answered the identity check on the open port (until the port closes).
    bool Identified() const { return ZyrnThere; }
    // The identity check found a ZYRN and read what it says of itself (ZyrnIdentified).
    void MarkIdentified();
    QString ErrorLogPath() const; // "ERROR.LOG" in the data folder

    // The bytes of the last reply.
    QByteArray ReceiveBuffer() const { return Exchanges.ReceiveBuffer(); }
    qint64 BytesWritten() const { return Exchanges.BytesWritten(); }
    qint64 BytesRead() const { return Exchanges.BytesRead(); }

    // --- Port list and connection ---
    // Refreshes the list of serial devices ("List available ports"); PortListRefreshed tells.
    QStringList RefreshPortList();
    QStringList PortList() const { return Ports; }
    // Where the port list comes from; ListSerialPorts() unless replaced (tests).
    void SetPortLister(std::function<QStringList()> lister) { Lister = std::move(lister); }
    // The lister in use, to be run elsewhere (TPortWatch runs it on a thread of its own).
    std::function<QStringList()> PortLister() const;
    // A list of the serial devices made elsewhere (TPortWatch); PortListRefreshed tells when it
    // differs from the last one.
    void TakePortList(const QStringList &ports);
    // MAKE_ZYRN opens ComPort (without asking who is there), BREAK_ZYRN closes it.
    TConnectResult Connect(TConnectMode mode);
    // The system's reason when the last open failed or the device went away.
    QString OpenError() const { return Port->ErrorText(); }

    // --- Single exchanges, refused while a run holds the link ---
    void SendZYRN(const QString &command, std::function<void(const TSendOutcome &)> done);
    void SendZYRNData(const QString &command, std::function<void(const TAttemptOutcome &)> done);
    void GetStdData(const QString &command, const QString &what,
                    std::function<void(const TRequestOutcome &)> done);
    // The identity check of the serial monitor: the port stays open whoever answers.
    void GetVersion(std::function<void(const TIdentityCheck &)> done);
    // Items of "ZYRN Request": 0 version, 1 boot settings, 2..5 the dumps.
    void MonitorRequest(int item, std::function<void(const TLinkNotes &)> done);
    // "Clear text": empties the traffic log and the receive buffer (not while busy).
    void ClearDisplay();
    // Runs start once the link is free: now when it is, else, in the order asked, after what
    // holds it.
    void WhenIdle(std::function<void()> start);

    // --- For the runs (TLinkJob) ---
    bool Claim(TLinkJob &job);
    void Release(TLinkJob &job);
    // The status line.
    void ShowStatus(const QString &text) { emit StatusText(text); }
    // A ZYRN answered on port (TIdentifyJob).
    void Found(const QString &port) { emit DeviceFound(port); }

signals:
    // The status line of the Backup and Edit pages.
    void StatusText(const QString &text);
    // The identity check read the device's version line or serial text.
    void IdentityChanged(const QString &version, const QString &serial);
    // The port closed, went away or is being changed: no device is identified any more.
    void IdentityCleared();
    // A ZYRN was identified on the open port: it answered the identity check, and version and
    // serial are what it said of itself (serial empty when it did not say). Sent once per
    // check, after IdentityChanged.
    void ZyrnIdentified(const QString &version, const QString &serial);
    // The identified ZYRN is gone: its port went away (unplugged, hung up) or was closed.
    void ZyrnGone();
    // The list of serial devices was refreshed.
    void PortListRefreshed(const QStringList &ports);
    // True while the port is being opened, false once that is over (whatever the outcome).
    void LookingForPort(bool looking);
    // A ZYRN answered on port: the place to save the configuration (unless it is being read).
    void DeviceFound(const QString &port);
    // No serial device is present at all: the application may end once the current handler
    // has returned.
    void QuitRequested();
    void BusyChanged(bool busy);
    void ConnectedChanged(bool connected);

private:
    void SetConnected(bool on);
    void OnPortLost();
    void UpdateBusy();
    void StartWaiting();
    // A single exchange may start: no run holds the link.
    bool Free() const { return Holder == nullptr; }
    // Nothing holds the link and no exchange is in progress.
    bool Idle() const { return Holder == nullptr && !Exchanges.Busy(); }

    std::unique_ptr<ISerialTransport> Port;
    TLinkSettings Config;
    TTrafficLog Log;
    TExchange Exchanges;
    TProtocol Commands;
    std::function<QStringList()> Lister;
    QStringList Ports;
    bool IsConnected = false;
    QString Version;
    QString Serial;
    bool ZyrnThere = false;
    TLinkJob *Holder = nullptr;
    bool BusyShown = false;
    QList<std::function<void()>> Waiting;
};
