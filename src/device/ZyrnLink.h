#pragma once

#include "DeviceHost.h"
#include "DeviceReply.h"
#include "Dialogs.h"
#include "ElementKind.h"
#include "LinkResults.h"
#include "LinkSettings.h"
#include "SerialTransport.h"
#include "TrafficLog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TSession;

// Modes of Connect.
enum class TConnectMode { Break = 0, Make = 1 };
inline constexpr TConnectMode MAKE_ZYRN = TConnectMode::Make;
inline constexpr TConnectMode BREAK_ZYRN = TConnectMode::Break;

// The link to the ZYRN: the port list, opening the port, the command exchange, the identity
// check, fetching and storing sessions. It owns the transport, the receive buffer and the
// traffic log. It knows nothing of windows.
//
// How it is used:
// - Settings(): the owner copies its settings in before it starts a command (port, pauses,
//   error notes, data folder, the session file a store run quotes in the error log).
// - Commands are plain calls that return when done: TryNewComPort, FetchSession, SendSession,
//   StorePresets, StoreClick, SendSinglePre, MonitorRequest, ... Fetch and store runs return
//   what happened (TFetchResult, TStoreResult); single exchanges return the protocol's result
//   codes as enums (LinkResults.h).
// - Modal messages with the protocol's fixed texts go to IDialogs.
// - IDeviceHost is called while the link works: ProcessEvents() while an exchange waits, and
//   Progress() after each element of a run, whose false cancels the run.
// - Everything a window shows comes as signals: the status line, the identity, the port list,
//   the busy and connected states, "looking for the port", a ZYRN found on a port, and the
//   request to quit. The traffic log (TrafficLog()) has signals of its own for the serial
//   monitor.
//
// Only one operation runs at a time. While one waits (in ProcessEvents, a dialog or a slot of
// one of the signals), any operation asked for is refused (the results' Busy values) instead of
// interleaved; the window may also disable its device commands on BusyChanged.
class TZyrnLink : public QObject {
    Q_OBJECT
public:
    TZyrnLink(std::unique_ptr<ISerialTransport> transport, IDialogs &dialogs, IDeviceHost &host,
              QObject *parent = nullptr);
    ~TZyrnLink() override;

    TLinkSettings &Settings() { return Config; }
    const TLinkSettings &Settings() const { return Config; }
    ISerialTransport &Transport() { return *Port; }
    TTrafficLog &TrafficLog() { return Log; }

    // State.
    bool Connected() const { return IsConnected; }
    bool Busy() const { return Depth > 0; }
    // The last operation met a confirmed send that got no reply to any of its attempts.
    bool Unanswered() const { return DeviceSilent; }
    bool SendFailed = false;     // set when a confirmed send gives up; cleared by its callers
    bool StartupConnect = false; // set at start-up; the first good connection clears it
    // The version line and serial text of the ZYRN on the open port; cleared when the port
    // closes or changes (IdentityCleared).
    QString DeviceVersion;
    QString DeviceSerial; // "The ZYRN serial# = " + the serial number
    // The last identity check had a ZYRN answer (GetVersion also returns Zyrn when nothing
    // answered).
    bool ZyrnAnswered() const { return IdentityAnswered; }
    // The last identity check got any reply at all.
    bool IdentityReplied() const { return IdentityReply; }
    QString ErrorLogPath() const; // "ERROR.LOG" in the data folder

    // The receive buffer: everything received since the last exchange started.
    QByteArray ReceiveBuffer() const { return RxBuffer; }
    QStringList ReceiveLines() const { return ReplyLines(RxBuffer); }
    // The receive event: appends whatever the port has received to the buffer.
    void RxData();

    // --- Port list and connection ---
    // Refreshes the list of serial devices ("List available ports"); PortListRefreshed tells.
    QStringList RefreshPortList();
    QStringList PortList() const { return Ports; }
    // Where the port list comes from; ListSerialPorts() unless replaced (tests).
    std::function<QStringList()> PortLister;
    // MAKE_ZYRN opens ComPort, BREAK_ZYRN closes it; the outcome is in Connected().
    void Connect(TConnectMode mode);
    // Reconnects to ComPort and checks that a ZYRN answers; true when connected. Success
    // writes "You are connected to" (not for the start-up connection) and emits DeviceFound.
    // A port where no ZYRN answered (another device, or nothing at all) is closed again.
    bool TryNewComPort();
    // The system's reason when the last open failed.
    QString OpenError() const { return Port->ErrorText(); }

    // --- Exchange ---
    // Confirmed send with up to MAXSENDERR attempts.
    TSendResult SendZYRN(const QString &command);
    // One attempt of a confirmed send.
    TAttemptResult SendZYRNData(const QString &command);
    // Request; what names the data in the failure message. The reply is in the receive buffer
    // and replaces the traffic log.
    TRequestResult GetStdData(const QString &command, const QString &what);

    // --- Identity and fetch ---
    // The identity check; a ZYRN's version and serial come with IdentityChanged.
    TIdentity GetVersion();
    void GetZYRNSerial();
    // Fetches the four kinds into session; reports a device that sent fewer elements than a
    // kind has.
    TFetchResult GetZYRNSession(TSession &session);
    TKindFetch GetPresets(TSession &session);
    TKindFetch GetPatterns(TSession &session);
    TKindFetch GetRhythms(TSession &session);
    TKindFetch GetChords(TSession &session);
    // The fetch button: connects when needed, fetches, then names the elements and derives
    // their values (BuildNames, BuildSessionValues(false)). Saving and showing the result are
    // left to the caller.
    TFetchResult FetchSession(TSession &session);

    // --- Storing ---
    // Sends preset n (1 to 8) and, when store is set, stores it. True when all went through.
    bool SendSinglePre(TSession &session, int n, bool store);
    // "Store All Presets": with shiftDown only the current preset (slot curPreset) goes to the
    // device's buffer.
    TStoreResult StorePresets(TSession &session, bool shiftDown, int curPreset);
    // "Store All Patterns/Rhythms/Sequences" (kind is not Preset).
    TStoreResult StoreClick(TSession &session, TElementKind kind, bool shiftDown, int curChordSeq);
    // The store run of one kind (not Preset).
    TStoreResult StoreMD(TSession &session, TElementKind kind, bool store, int curChordSeq);
    // Sends and stores the whole session (the session-file labels are the caller's).
    TStoreResult SendSession(TSession &session, bool shiftDown, int curPreset);

    // --- Serial monitor ---
    // Items of "ZYRN Request": 0 version, 1 boot settings, 2..5 the dumps.
    void MonitorRequest(int item);
    // "Clear text": empties the traffic log and the receive buffer (not while an exchange
    // runs).
    void ClearDisplay();

    // Traffic counters, for measurements.
    qint64 BytesWritten = 0;
    qint64 BytesRead = 0;

signals:
    // The status line of the Backup and Edit pages.
    void StatusText(const QString &text);
    // The identity check read the device's version line or serial text (DeviceVersion,
    // DeviceSerial).
    void IdentityChanged(const QString &version, const QString &serial);
    // The port closed, went away or is being changed: no device is identified any more.
    void IdentityCleared();
    // The list of serial devices was refreshed.
    void PortListRefreshed(const QStringList &ports);
    // True while the port is being opened, false once that is over (whatever the outcome).
    void LookingForPort(bool looking);
    // TryNewComPort found a ZYRN on port: the place to save the configuration (unless it is
    // being read).
    void DeviceFound(const QString &port);
    // No serial device is present at all: the application may end once the current handler
    // has returned.
    void QuitRequested();
    void BusyChanged(bool busy);
    void ConnectedChanged(bool connected);

private:
    class TGuard;
    class TYield;
    enum class TCollectEnd { Nothing, Complete, Quiet, Cap, TooLong };

    // Runs body as one operation of the link. Refused (returning refused, running nothing)
    // while another operation has passed control to the host, a dialog or a signal's slot;
    // operations the running one calls itself nest freely.
    template <class R, class Body> R Exclusive(R refused, Body &&body);
    template <class Body> void Exclusive(Body &&body);

    void SetConnected(bool on);
    void ClearIdentity();
    // Notes a port that closed by itself (the device went away); true when it did.
    bool NoteLostPort();
    // How long the first byte of a reply is awaited: the reply timeout, or the pause setting
    // when that is longer.
    int ReplyTimeout(int pause) const;
    // Settles replies still owed to another command, drops what is left over from an earlier
    // reply (both shown in the traffic log), then writes. A confirmed send's command counts as
    // owed a reply until one comes. Returns the time the command's bytes take on the wire at
    // 57600 baud, 8N1, in ms: the device can not answer before they have arrived.
    int WriteCommand(const QString &command, bool confirmed = false);
    void DiscardStaleInput(const QString &command);
    // Before a command other than the owed one goes out, waits (within limits) for the replies
    // still owed to it, so that none of them is taken for the next command's answer.
    void SettleOwedReplies(const QString &next);
    // Takes every late "SUCCESS"/"ERR" line after ReplyBytes as the answer of one owed attempt.
    void TakeLateReplies();
    // Reads what is waiting without blocking; true when anything came.
    bool PollMore();
    // Collects a reply: waits up to firstByteMs for its first byte, then until it is complete,
    // the port stays quiet for QuietMs, or ReplyCapMs has passed.
    TCollectEnd CollectReply(int firstByteMs, TReplyShape shape);

    void Show(const QString &text);
    void Info(const QString &text);
    // Emits a signal with control passed to its slots (which may not start an operation).
    template <class Emit> void Tell(Emit &&emitIt);
    // The outermost run that calls this sets the total of the progress reports.
    void BeginProgress(int total);
    // Counts steps elements as done (a fetched kind counts all its elements).
    bool ReportProgress(const QString &element, int steps = 1);
    void ProcessEvents();
    void AppendErrorLog(const QString &text);
    // After an element failed: true when the run must stop because the port went away or the
    // device gave no reply at all (then the element counts as failed and the user is told).
    bool StopsRun(TStoreResult &result, const QString &element);
    void ShowNoAnswer(const QString &element);
    // The device went away during a run: tells once what was stored and what was not.
    void ShowLostInRun(const TStoreResult &result, const QString &element);
    // The status line at the end of a store run of kind (name as KindName) with errors.
    QString ErrorStatus(const QString &name, const TStoreResult &result) const;
    TKindFetch FetchKind(TSession &session, TElementKind kind);

    std::unique_ptr<ISerialTransport> Port;
    IDialogs &Dialogs;
    IDeviceHost &Host;
    TLinkSettings Config;
    TTrafficLog Log;
    QByteArray RxBuffer;
    qint64 Dropped = 0;  // bytes of the current reply dropped beyond ReplyCapBytes
    QString LastCommand; // the command whose reply is being collected
    bool IdentityAnswered = false;
    bool IdentityReply = false;
    bool ErrorLogFailed = false; // the error log could not be written in this run
    bool ErrorLogUsed = false;   // the run wrote to the error log
    QString ErrorLogProblem;
    // How much of RxBuffer the last exchange took as its reply; anything after it is stale.
    qsizetype ReplyBytes = 0;
    QElapsedTimer LastRx; // restarted with every fragment received
    QStringList Ports;
    bool IsConnected = false;
    int Depth = 0;    // nesting of running operations
    int Yielding = 0; // > 0 while control is with the host, a dialog or a slot
    // Progress of the run in flight: elements done and the run's total.
    int ProgressDone = 0;
    int ProgressTotal = 0;
    bool ProgressSet = false;
    bool Cancelled = false;
    // A confirmed send gave up without a single reply in this operation: runs stop there.
    bool DeviceSilent = false;
    // Attempts of the last confirmed send whose reply has not come: a reply can arrive after its
    // attempt gave up, or a retry can be answered by the reply to an earlier attempt.
    struct TOwed {
        QString Command;
        int Count = 0;
        QElapsedTimer LastWrite;
    } Owed;
};
