#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QDialog; // only the window layer defines and runs dialogs

// The answer to "save the changes first?".
enum class TSaveChoice { Save, Discard, Cancel };

// Every modal interaction of the program goes through this interface: the window uses the Qt
// implementation, tests a scripted one, the command line a console one.
class IDialogs {
public:
    virtual ~IDialogs() = default;

    // A modal message box with an OK button.
    virtual void Message(const QString &text) = 0;
    // A Yes/No question box; true for Yes.
    virtual bool Question(const QString &title, const QString &text) = 0;
    // A Save / Discard / Cancel question box (closing with unsaved changes).
    virtual TSaveChoice AskSave(const QString &title, const QString &text) = 0;
    // An input box; returns the answer, or defaultText when the box is cancelled.
    virtual QString InputBox(const QString &title, const QString &prompt,
                             const QString &defaultText) = 0;
    // File and folder dialogs; each returns the chosen path, or an empty text when cancelled.
    // filters: the file-type filters offered, the first chosen ("ZYRN sessions (*.ses)").
    virtual QString OpenFile(const QString &startDir, const QStringList &filters) = 0;
    virtual QString SaveFile(const QString &startDir, const QString &initialName,
                             const QString &defaultSuffix, const QStringList &filters) = 0;
    virtual QString SelectFolder(const QString &startDir) = 0;
    // Opens a document, folder, web page or mailto: URL with the system; false on failure.
    virtual bool OpenUrl(const QUrl &url) = 0;
    // Plain-text clipboard.
    virtual void SetClipboardText(const QString &text) = 0;
    virtual QString ClipboardText() = 0;
    virtual void ClearClipboard() = 0;
    // Runs one of the program's own modal windows (the port dialog, the warning window);
    // returns its result code (QDialog::Accepted is 1).
    virtual int ExecModal(QDialog &dialog) = 0;
};

// Shows each text it is given in a message box of dialogs: how the window and the tests present
// what a lower layer reports through a message sink.
inline std::function<void(const QString &)> MessageBoxes(IDialogs &dialogs) {
    return [&dialogs](const QString &text) { dialogs.Message(text); };
}
