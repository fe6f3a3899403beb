#include "ZyrnLink.h"

#include "LinkGuard.h"
#include "PortAccess.h"
#include "PortList.h"

QStringList TZyrnLink::RefreshPortList() {
    Ports = PortLister ? PortLister() : ListSerialPorts();
    Tell([&] { emit PortListRefreshed(Ports); });
    return Ports;
}

void TZyrnLink::Connect(TConnectMode mode) {
    Exclusive([&] {
        if (mode == TConnectMode::Break) {
            Port->Close();
            SetConnected(Port->Active());
            if (Port->Active())
                Show(QStringLiteral("ERROR: ZYRN failed to disconnect from ") + Config.ComPort);
            return;
        }

        if (Port->Active()) {
            Show(QStringLiteral("Serial Device CONNECTED"));
            SetConnected(Port->Active());
            return;
        }
        if (Config.ComPort.isEmpty()) {
            Show(QStringLiteral("Serial Device is not selected.\nGoto the Setup page and select "
                                "the ZYRN serial port."));
            return;
        }
        RefreshPortList();
        if (Ports.isEmpty()) {
            Show(QStringLiteral("No Serial Devices found\nPlug in the ZYRN and make sure the "
                                "serial port has been set up."));
            Tell([&] { emit QuitRequested(); });
        }
        if (!Ports.contains(Config.ComPort)) {
            Show(QStringLiteral("No Serial Devices match ") + Config.ComPort +
                 QStringLiteral("\nGo to Setup and select an new port."));
            return;
        }

        Tell([&] { emit LookingForPort(true); });
        Port->SetDevice(Config.ComPort);
        Port->Open();
        SetConnected(Port->Active());
        if (!Port->Active()) {
            Log.Append(
                QStringLiteral("Can not open %1: %2").arg(Config.ComPort, Port->ErrorText()));
            // The system's reason goes on a line of its own: on Linux it is mostly a missing
            // "dialout" membership or another program holding the port.
            QStringList text{QStringLiteral("The program failed to connect to the ZYRN on ") +
                                 Config.ComPort,
                             QStringLiteral("You might have the wrong serial port "),
                             QStringLiteral(" Check in Settings"),
                             QStringLiteral("Do you have the ZYRN connected "),
                             QStringLiteral(" and is it powered up?"),
                             QStringLiteral("This error is sometimes caused by the "),
                             QStringLiteral(" ZYRN serial being locked to another process. You "
                                            "may need to reboot.")};
            if (!Port->ErrorText().isEmpty())
                text << Port->ErrorText();
            const QString remedy = PortAccessRemedy(Config.ComPort, Port->ErrorText());
            if (!remedy.isEmpty())
                text << remedy;
            Show(text.join(QLatin1Char('\n')));
        } else {
            // Nothing received before this moment belongs to a reply of ours.
            RxBuffer.clear();
            ReplyBytes = 0;
        }
        Tell([&] { emit LookingForPort(false); });
    });
}

bool TZyrnLink::TryNewComPort() {
    return Exclusive(false, [&] {
        // Whatever was identified belongs to the port being left.
        ClearIdentity();
        if (IsConnected) {
            Port->Close();
            SetConnected(false);
        }
        Connect(MAKE_ZYRN);
        if (!IsConnected)
            return false;
        if (GetVersion() != TIdentity::Zyrn || !IdentityAnswered) {
            // Another device or nothing answered; GetVersion has told the user. A port that is
            // not a ZYRN's is not kept open.
            const bool wasOpen = IsConnected;
            Port->Close();
            SetConnected(false);
            if (wasOpen)
                Info(QStringLiteral("No ZYRN on ") + Config.ComPort +
                     QStringLiteral(": the port was closed"));
            return false;
        }
        if (!StartupConnect)
            Info(QStringLiteral("You are connected to ") + Config.ComPort);
        StartupConnect = false;
        Tell([&] { emit DeviceFound(Config.ComPort); });
        return true;
    });
}
