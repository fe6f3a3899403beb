#include "ShareCommands.h"

#include "Dialogs.h"
#include "Workspace.h"

#include <QFile>
#include <QFileInfo>

const QString TShareCommands::EMAIL_PLACEHOLDER = QStringLiteral("someone@example.invalid");
const QString TShareCommands::NO_FILE = QStringLiteral("Error");

QUrl MailLink(const QString &Address, const QString &FileName) {
    // "@" may stay as it is in the address, "/" in the path; everything else that is not
    // plainly safe is percent-encoded.
    const QByteArray link = QByteArrayLiteral("mailto:") +
                            QUrl::toPercentEncoding(Address.trimmed(), "@") +
                            QByteArrayLiteral("?subject=ZYRN%20Session%20File") +
                            QByteArrayLiteral("&body=Here%20is%20the%20ZYRN%20file.") +
                            QByteArrayLiteral("&attach=") + QUrl::toPercentEncoding(FileName, "/");
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QUrl FolderUrl(const QString &FileName) {
    QString folder = QFileInfo(FileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

bool FileClipboardText(const QString &FileName, QString &Text, QString &Error) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Error = file.errorString();
        return false;
    }
    Text = QString::fromUtf8(bytes);
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The line end of the last line ends it; it does not start another.
    if (Text.endsWith(QLatin1Char('\n')))
        Text.chop(1);
    return true;
}

QString TShareCommands::CheckFileType(TShareFileType Type) {
    if (Type != TShareFileType::Session) {
        if (!Workspace.ResourceFileName().isEmpty())
            return Workspace.ResourceFileName();
        Dialogs.Message(QStringLiteral("ERROR: There is no Resource file loaded."));
    } else {
        if (!Workspace.SessionFileName().isEmpty())
            return Workspace.SessionFileName();
        Dialogs.Message(QStringLiteral("ERROR: There is no ZYRN file loaded."));
    }
    return NO_FILE;
}

QString TShareCommands::ExistingFile(TShareFileType Type) {
    const QString file = CheckFileType(Type);
    if (file == NO_FILE)
        return QString();
    if (!QFileInfo(file).isFile()) {
        Dialogs.Message(QStringLiteral("ERROR: The file cannot be found:\n") + file);
        return QString();
    }
    return file;
}

void TShareCommands::bbEmailClick(TShareFileType Type) {
    if (Workspace.FetchedUnsaved()) {
        Dialogs.Message(QStringLiteral("Data has been fetched from the ZYRN but NOT saved to a "
                                       "file.\nSave the file and try again"));
        return;
    }
    const QString address =
        Dialogs.InputBox(QStringLiteral("Who is the email for?"),
                         QStringLiteral("Please type in the email address"), EMAIL_PLACEHOLDER);
    if (address.contains(EMAIL_PLACEHOLDER)) {
        Dialogs.Message(QStringLiteral("You must enter a new email address or blank"));
        return;
    }
    const QString file = ExistingFile(Type);
    if (file.isEmpty())
        return;
    if (!Dialogs.OpenUrl(MailLink(address, file))) {
        Dialogs.Message(QStringLiteral("Could not open the email program."));
        return;
    }
    // For pasting into the mail program's attachment field.
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(file);
}

TShareOutcome TShareCommands::bbCopyFileMouseDown(TShareFileType Type, bool ControlDown,
                                                  bool ShiftDown) {
    struct TForgetKeys {
        TWorkspace &Workspace;
        ~TForgetKeys() { Workspace.ClearKeys(); }
    } forget{Workspace};
    if (ControlDown && ShiftDown) {
        ShellFileName(Type);
        return {};
    }
    if (ControlDown)
        return FileNameToClipboard(Type);
    return FileTextToClipboard(Type);
}

TShareOutcome TShareCommands::FileNameToClipboard(TShareFileType Type) {
    const QString file = ExistingFile(Type);
    if (file.isEmpty())
        return {};
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(file);
    return {TClipboardNote::FileName, file};
}

void TShareCommands::ShellFileName(TShareFileType Type) {
    Workspace.ClearKeys();
    const QString file = ExistingFile(Type);
    if (file.isEmpty())
        return;
    if (!Dialogs.OpenUrl(FolderUrl(file)))
        Dialogs.Message(QStringLiteral("Could not open the file manager."));
}

TShareOutcome TShareCommands::FileTextToClipboard(TShareFileType Type) {
    const QString file = ExistingFile(Type);
    if (file.isEmpty() || !CopyFilesToClipboard(file))
        return {};
    return {TClipboardNote::FileText, file};
}

bool TShareCommands::CopyFilesToClipboard(const QString &FileName) {
    QString text;
    QString error;
    if (!FileClipboardText(FileName, text, error)) {
        Dialogs.Message(QStringLiteral("ERROR: The file cannot be read:\n") + FileName +
                        QStringLiteral("\n") + error);
        return false;
    }
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(text);
    return true;
}
