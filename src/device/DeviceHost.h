#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// What the device link needs from the window (or the command line): the status line, the
// window title, labels, saving the configuration, quitting, and keeping the interface alive
// during long runs. Modal messages go through IDialogs, not through here.
class IDeviceHost {
public:
    virtual ~IDeviceHost() = default;

    // The status line of the Backup and Edit pages.
    virtual void WriteInfo(const QString &text) = 0;
    virtual QString WindowTitle() const = 0;
    virtual void SetWindowTitle(const QString &title) = 0;
    // True while the configuration file is being read: a connection then does not save it.
    virtual bool ReadingConfig() const = 0;
    // Saves the configuration file (after a successful connection).
    virtual void CreateXMLConfig() = 0;
    // The version and serial labels of the Backup page.
    virtual void ShowIdentity(const QString &version, const QString &serial) = 0;
    // The port list of the Setup page was refreshed.
    virtual void PortListRefreshed(const QStringList &ports) = 0;
    // The three session-file labels (Edit, Share, Backup pages).
    virtual void ShowSessionLabels(const QString &text) = 0;
    // Path of the session file last opened or saved; quoted in the error log.
    virtual QString SessionFileName() const = 0;
    // The application should end once the current handler has returned.
    virtual void RequestQuit() = 0;
    // Lets the interface handle pending events. The link refuses any exchange asked for from
    // in here while one runs.
    virtual void ProcessEvents() = 0;
    // A fetch or store run finished element number done (1-based) of total. False when the user
    // cancelled: the run stops and does not start the next element.
    virtual bool Progress(const QString &element, int done, int total) = 0;
};

// A host for the command line and tests: status lines and progress go to a stream (or
// nowhere), the title and labels are kept in fields, a quit request is recorded.
class TConsoleDeviceHost : public IDeviceHost {
public:
    explicit TConsoleDeviceHost(FILE *out = nullptr) : Out(out) {}

    void WriteInfo(const QString &text) override {
        Info = text;
        InfoHistory << text;
        if (Out)
            std::fprintf(Out, "%s\n", qPrintable(text));
    }
    QString WindowTitle() const override { return Title; }
    void SetWindowTitle(const QString &title) override { Title = title; }
    bool ReadingConfig() const override { return IsReadingConfig; }
    void CreateXMLConfig() override { ++ConfigSaves; }
    void ShowIdentity(const QString &version, const QString &serial) override {
        VersionLabel = version;
        SerialLabel = serial;
    }
    void PortListRefreshed(const QStringList &ports) override { Ports = ports; }
    void ShowSessionLabels(const QString &text) override { SessionLabels = text; }
    QString SessionFileName() const override { return SessionFile; }
    void RequestQuit() override { QuitRequested = true; }
    void ProcessEvents() override {}
    bool Progress(const QString &element, int done, int total) override {
        if (Out)
            std::fprintf(Out, "%s (%d/%d)\n", qPrintable(element), done, total);
        return true;
    }

    QString Info;
    QStringList InfoHistory;
    QString Title;
    bool IsReadingConfig = false;
    int ConfigSaves = 0;
    QString VersionLabel;
    QString SerialLabel;
    QStringList Ports;
    QString SessionLabels;
    QString SessionFile;
    bool QuitRequested = false;

private:
    FILE *Out;
};
