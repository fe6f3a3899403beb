/*
 * Keeps the link's list of serial ports and opens or closes the configured port. Connect works
 * through its checks in order. Break mode closes the port, and a port that is already open counts
 * as connected. An unset port, or one missing from a fresh list, only produces a note. Otherwise
 * the port is opened, and a failure is described together with the system's reason and any access
 * remedy. Messages go back as notes in the TConnectResult, and SetConnected keeps IsConnected in
 * step with Port->Active().
 */
#include "ZyrnLink.h"

#include "PortAccess.h"
#include "PortList.h"

QStringList TZyrnLink::RefreshPortList() {
    // When Lister is set, it replaces ListSerialPorts. PortLister gives callers the same choice.
    Ports = Lister ? Lister() : ListSerialPorts();
    emit PortListRefreshed(Ports);
    return Ports;
}

std::function<QStringList()> TZyrnLink::PortLister() const {
    if (Lister)
        return Lister;
    return [] { return ListSerialPorts(); };
}

void TZyrnLink::TakePortList(const QStringList &ports) {
    // An unchanged list emits no PortListRefreshed.
    if (ports == Ports)
        return;
    Ports = ports;
    emit PortListRefreshed(Ports);
}

TConnectResult TZyrnLink::Connect(TConnectMode mode) {
    TConnectResult result;
    const auto note = [&result](const QString &text) { result.Notes << TLinkNote{text, false}; };
    if (mode == TConnectMode::Break) {
        Port->Close();
        // The state is read back after Close, so a port that stays open stays connected and gets
        // an error note.
        SetConnected(Port->Active());
        if (Port->Active())
            note(QStringLiteral("ERROR: ZYRN failed to disconnect from ") + Config.ComPort);
        result.Connected = IsConnected;
        return result;
    }

    if (Port->Active()) {
        note(QStringLiteral("Serial Device CONNECTED"));
        SetConnected(true);
        result.Connected = true;
        return result;
    }
    if (Config.ComPort.isEmpty()) {
        note(QStringLiteral("Serial Device is not selected.\nGoto the Setup page and select the "
                            "ZYRN serial port."));
        return result;
    }
    RefreshPortList();
    if (Ports.isEmpty()) {
        note(QStringLiteral("No Serial Devices found\nPlug in the ZYRN and make sure the serial "
                            "port has been set up."));
        // There is no return here. With an empty list, the match check below also fails, adds its
        // own note and returns.
        emit QuitRequested();
    }
    if (!Ports.contains(Config.ComPort)) {
        note(QStringLiteral("No Serial Devices match ") + Config.ComPort +
             QStringLiteral("\nGo to Setup and select an new port."));
        return result;
    }

    // LookingForPort(true) is paired with LookingForPort(false) below, whichever way the open
    // attempt ends.
    emit LookingForPort(true);
    Port->SetDevice(Config.ComPort);
    Port->Open();
    if (!Port->Active()) {
        Log.Append(QStringLiteral("Can not open %1: %2").arg(Config.ComPort, Port->ErrorText()));
        // The system's reason goes on a line of its own: on Linux it is mostly a missing
        // "dialout" membership or another program holding the port.
        QStringList text{QStringLiteral("The program failed to connect to the ZYRN on ") +
                             Config.ComPort,
                         QStringLiteral("You might have the wrong serial port "),
                         QStringLiteral(" Check in Settings"),
                         QStringLiteral("Do you have the ZYRN connected "),
                         QStringLiteral(" and is it powered up?"),
                         QStringLiteral("This error is sometimes caused by the "),
                         QStringLiteral(" ZYRN serial being locked to another process. You may "
                                        "need to reboot.")};
        // The system's reason and the remedy are added only when they are non-empty.
        if (!Port->ErrorText().isEmpty())
            text << Port->ErrorText();
        const QString remedy = PortAccessRemedy(Config.ComPort, Port->ErrorText());
        if (!remedy.isEmpty())
            text << remedy;
        note(text.join(QLatin1Char('\n')));
    } else {
        // Nothing received before this moment belongs to a reply of ours, and nothing learned
        // of another device counts.
        Exchanges.Reset();
    }
    SetConnected(Port->Active());
    emit LookingForPort(false);
    result.Connected = IsConnected;
    return result;
}
