#pragma once

#include "Dialogs.h"

#include <QString>

class QWidget;

// The window's dialogs: Qt message boxes, input and file dialogs, the desktop services and the
// system clipboard.
class TQtDialogs : public IDialogs {
public:
    // title: the caption of the message boxes (the application's title).
    explicit TQtDialogs(const QString &title, QWidget *parent = nullptr)
        : Title(title), Parent(parent) {}
    void SetParent(QWidget *parent) { Parent = parent; }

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
    void SetClipboardText(const QString &text) override;
    QString ClipboardText() override;
    void ClearClipboard() override;
    int ExecModal(QDialog &dialog) override;

private:
    QString Title;
    QWidget *Parent;
};
