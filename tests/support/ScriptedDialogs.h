#pragma once

#include "Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: answers are queued beforehand, every interaction is recorded in order.
// An empty answer queue gives "No" to questions, "Cancel" to the save question, the default to
// input boxes and an empty path (cancel) to file dialogs.
class TScriptedDialogs : public IDialogs {
public:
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
    // Runs the next queued dialog script (which may fill in the dialog's controls) and returns
    // its result; without a script the dialog counts as cancelled.
    int ExecModal(QDialog &dialog) override;

    // Queue the answers.
    void AnswerQuestion(bool yes) {
        Answers.push_back(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    void AnswerText(const QString &text) { Answers.push_back(text); }
    void Cancel() { Answers.push_back(QString()); }
    // The answer to the next Save / Discard / Cancel question (none queued: Cancel).
    void AnswerSave(TSaveChoice choice) {
        Answers.push_back(choice == TSaveChoice::Save      ? QStringLiteral("Save")
                          : choice == TSaveChoice::Discard ? QStringLiteral("Discard")
                                                           : QStringLiteral("Cancel"));
    }
    bool UrlOpenSucceeds = true;

    // What happened, in order.
    QStringList Messages;  // texts of message boxes
    QStringList Questions; // "title|text" of question boxes
    QStringList Log;       // every interaction, "Kind: details"
    QStringList Filters;   // the file-type filters of the last file dialog
    std::vector<QUrl> OpenedUrls;
    QString Clipboard;
    std::deque<QString> Answers;
    std::deque<std::function<int(QDialog &)>> DialogScripts;
    int ModalCount = 0;

    void Clear();

private:
    QString NextAnswer(const QString &fallback);
};
