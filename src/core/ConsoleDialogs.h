#pragma once

#include "Dialogs.h"

#include <cstdio>

// Dialogs for the command line: messages go to standard error, questions get a fixed answer,
// file dialogs are never needed because paths come from the arguments.
class TConsoleDialogs : public IDialogs {
public:
    explicit TConsoleDialogs(bool assumeYes = true, FILE *out = stderr)
        : AssumeYes(assumeYes), Out(out) {}

    void Message(const QString &text) override;
    bool Question(const QString &title, const QString &text) override;
    TSaveChoice AskSave(const QString &title, const QString &text) override;
    QString InputBox(const QString &title, const QString &prompt,
                     const QString &defaultText) override;
    QString OpenFile(const QString &startDir, const QStringList &filters) override;
    QString SaveFile(const QString &startDir, const QString &initialName,
                     const QString &defaultSuffix, const QStringList &filters) override;
    QString SelectFolder(const QString &startDir) override;
    bool OpenUrl(const QUrl &url) override;
    void SetClipboardText(const QString &text) override { Clipboard = text; }
    QString ClipboardText() override { return Clipboard; }
    void ClearClipboard() override { Clipboard.clear(); }
    int ExecModal(QDialog &) override { return 0; }

    int MessageCount = 0;

private:
    bool AssumeYes;
    FILE *Out;
    QString Clipboard;
};
