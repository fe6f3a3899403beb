#pragma once

#include "DeviceHost.h"
#include "DeviceReply.h"
#include "Dialogs.h"
#include "ElementKind.h"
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
#include <vector>

class TSession;

// Modes of Connect.
constexpr int MAKE_ZYRN = 1;
constexpr int BREAK_ZYRN = 0;
// Attempts of a confirmed send, and the result that reports it gave up.
constexpr int MAXSENDERR = 5;
// Result of an exchange asked for while another one runs: refused, nothing sent.
constexpr int LINK_BUSY = -2;

// How a fetch or store run ended.
enum class TRunStatus {
    Done,         // ran to its end (failures, if any, are counted separately)
    NotConnected, // nothing was sent
    Busy,         // refused: another exchange was running
    Cancelled,    // the user cancelled through the progress report
    Broken        // stopped at the first failed element ("Break when a "Send" error occurs")
};

// One kind of a fetch: how many elements the device sent whole, of how many it has.
struct TKindFetch {
    TElementKind Kind;
    int Expected = 0;
    int Received = 0;
    bool Answered = false; // any reply at all
};

struct TFetchResult {
    TRunStatus Status = TRunStatus::Done;
    std::vector<TKindFetch> Kinds;
    // Every kind arrived whole and the run was not cut short.
    bool Complete() const;
    // "Patterns: 17 of 20 received" for every kind that came short, one per line.
    QString ShortfallText() const;
};

struct TStoreResult {
    TRunStatus Status = TRunStatus::Done;
    int Errors = 0; // elements the device did not take
    // Those elements in the order they were sent, named as the progress reports name them
    // ("Preset 2", "Pattern 23", "Sequence 1"); one entry per error.
    QStringList Failed;
    bool Ok() const { return Status == TRunStatus::Done && Errors == 0; }
};

// The link to the ZYRN: opening the port, the command exchange, the identity check, fetching
// and storing sessions. It owns the transport, the receive buffer and the traffic log; the
// window reaches it through its methods and gives it a host and the dialogs.
//
// Only one exchange runs at a time. While one waits, the host may process events; any exchange
// or run asked for from there is refused (LINK_BUSY, TRunStatus::Busy) instead of interleaved.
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
    bool SendFailed = false;      // set when a confirmed send gives up; cleared by its callers
    bool StartupConnect = false;  // set at start-up; the first good connection clears it
    QString DeviceVersion;        // the version line of the last identity check
    QString DeviceSerial;         // "The ZYRN serial# = " + the serial number
    QString ErrorLogPath() const; // "ERROR.LOG" in the data folder

    // The receive buffer: everything received since the last exchange started.
    QByteArray ReceiveBuffer() const { return RxBuffer; }
    QStringList ReceiveLines() const { return ReplyLines(RxBuffer); }
    // The receive event: appends whatever the port has received to the buffer.
    void RxData();

    // --- Port list and connection ---
    // Refreshes the list of serial devices ("List available ports").
    QStringList RefreshPortList();
    QStringList PortList() const { return Ports; }
    // Where the port list comes from; ListSerialPorts() unless replaced (tests).
    std::function<QStringList()> PortLister;
    // MAKE_ZYRN opens ComPort, BREAK_ZYRN closes it; the outcome is in Connected().
    void Connect(int mode);
    // Reconnects to ComPort and checks that a ZYRN answers; true when connected.
    bool TryNewComPort();
    // The system's reason when the last open failed.
    QString OpenError() const { return Port->ErrorText(); }

    // --- Exchange ---
    // Confirmed send with up to MAXSENDERR attempts: 0 accepted, -1 not connected,
    // MAXSENDERR gave up, LINK_BUSY refused.
    int SendZYRN(const QString &command);
    // One attempt: 0 "SUCCESS", 2 "ERR", 1 a reply without either, 100 no reply, LINK_BUSY.
    int SendZYRNData(const QString &command);
    // Request: 0 done (also when not connected), 1 nothing arrived, LINK_BUSY. The reply is in
    // the receive buffer and replaces the traffic log.
    int GetStdData(const QString &command, const QString &what);

    // --- Identity and fetch ---
    // 0 a ZYRN (or nothing, or not connected) answered; 1 the HXRT; 2 another device;
    // LINK_BUSY.
    int GetVersion();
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
    // Sends and stores the whole session.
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
    void BusyChanged(bool busy);
    void ConnectedChanged(bool connected);

private:
    class TGuard;
    class TYield;
    enum class TCollectEnd { Nothing, Complete, Quiet, Cap };

    void SetConnected(bool on);
    // Drops what is left over from an earlier reply (shown in the traffic log), then writes.
    // Returns the time the command's bytes take on the wire at 57600 baud, 8N1, in ms: the
    // device can not answer before they have arrived.
    int WriteCommand(const QString &command);
    void DiscardStaleInput(const QString &command);
    // Collects a reply: waits up to firstByteMs for its first byte, then until it is complete,
    // the port stays quiet for QuietMs, or ReplyCapMs has passed.
    TCollectEnd CollectReply(int firstByteMs, TReplyShape shape);

    void Show(const QString &text);
    void Info(const QString &text);
    // The outermost run that calls this sets the total of the progress reports.
    void BeginProgress(int total);
    // Counts steps elements as done (a fetched kind counts all its elements).
    bool ReportProgress(const QString &element, int steps = 1);
    void ProcessEvents();
    void AppendErrorLog(const QString &text);
    TKindFetch FetchKind(TSession &session, TElementKind kind);

    std::unique_ptr<ISerialTransport> Port;
    IDialogs &Dialogs;
    IDeviceHost &Host;
    TLinkSettings Config;
    TTrafficLog Log;
    QByteArray RxBuffer;
    // How much of RxBuffer the last exchange took as its reply; anything after it is stale.
    qsizetype ReplyBytes = 0;
    QElapsedTimer LastRx; // restarted with every fragment received
    QStringList Ports;
    bool IsConnected = false;
    int Depth = 0;    // nesting of running operations
    int Yielding = 0; // > 0 while control is with the host or a dialog
    // Progress of the run in flight: elements done and the run's total.
    int ProgressDone = 0;
    int ProgressTotal = 0;
    bool ProgressSet = false;
    bool Cancelled = false;
};

// "Pattern", "Rhythm", "Sequence" (the names of store runs); "Preset" for presets.
QString KindName(TElementKind kind);
