#pragma once

#include "AppFixture.h"
#include "SessionFile.h"
#include "SimProcess.h"

#include <QAbstractButton>

// A main window over a temporary Documents folder whose serial port list holds the simulator
// (started with StartSim), reached through the real serial port.
class SimWindowFixture : public AppFixture {
protected:
    QString PortDir() const { return Documents.path() + "/ports"; }
    QString SimPort() const { return PortDir() + "/ZYRN-sim"; }
    // Where the simulator writes its flash when asked (Flash()).
    QString FlashFile() const { return Documents.path() + "/flash.ses"; }

    void SetUp() override {
        SKIP_WITHOUT_SIMULATOR();
        QDir().mkpath(PortDir());
        qputenv("ZYRN_PORT_DIRS", PortDir().toLocal8Bit());
        MakeDataFolder();
    }
    void TearDown() override {
        Window.reset();
        Sim.reset();
        qunsetenv("ZYRN_PORT_DIRS");
    }

    void StartSim(QStringList args = {}) {
        args << "--link" << SimPort() << "--save" << FlashFile();
        Sim = std::make_unique<TSimProcess>(args);
        ASSERT_TRUE(Sim->Started()) << Sim->Error().toStdString();
    }

    // Start-up with a configuration naming port (null: none chosen), the warning hidden and
    // the given further settings; the dialogs' record starts empty afterwards.
    TfMain &StartWith(const QString &port, const QByteArray &more = {}) {
        QByteArray config = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                            "  <HideWarning>Yes</HideWarning>\n"
                            "  <SleepTimeGet__20>5</SleepTimeGet__20>\n"
                            "  <SleepTimeGSend__40>5</SleepTimeGSend__40>\n" +
                            more;
        if (!port.isNull())
            config += "  <ComPort>" + port.toUtf8() + "</ComPort>\n";
        WriteFile(ConfigPath(), config + "</ZYRN_Config>\n");
        TfMain &w = StartWindow();
        Dialogs.Clear();
        return w;
    }

    QAbstractButton *Button(const char *name) { return Control<QAbstractButton>(name); }

    // What the simulator's flash holds now.
    TSession Flash() {
        TSession flash;
        EXPECT_TRUE(Sim->SaveFlash());
        EXPECT_TRUE(ReadXMLToMemo(FlashFile(), flash).Ok());
        return flash;
    }

    std::unique_ptr<TSimProcess> Sim;
};
