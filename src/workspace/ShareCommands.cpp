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

namespace {

TFailure<TShareFailure> Failed(TShareFailure Why, const QString &Text) {
    return {Why, Text};
}

} // namespace

TResult<QString, TShareFailure> TShareCommands::CheckFileType(TShareFileType Type) {
    if (Type != TShareFileType::Session) {
        if (!Workspace.ResourceFileName().isEmpty())
            return Workspace.ResourceFileName();
        return Failed(TShareFailure::NoFile,
                      QStringLiteral("ERROR: There is no Resource file loaded."));
    }
    if (!Workspace.SessionFileName().isEmpty())
        return Workspace.SessionFileName();
    return Failed(TShareFailure::NoFile, QStringLiteral("ERROR: There is no ZYRN file loaded."));
}

TResult<QString, TShareFailure> TShareCommands::ExistingFile(TShareFileType Type) {
    auto file = CheckFileType(Type);
    if (file.Ok() && !QFileInfo(*file).isFile())
        return Failed(TShareFailure::FileMissing,
                      QStringLiteral("ERROR: The file cannot be found:\n") + *file);
    return file;
}

TShareResult TShareCommands::bbEmailClick(TShareFileType Type) {
    if (Workspace.FetchedUnsaved())
        return Failed(TShareFailure::FetchUnsaved,
                      QStringLiteral("Data has been fetched from the ZYRN but NOT saved to a "
                                     "file.\nSave the file and try again"));
    const QString address =
        Dialogs.InputBox(QStringLiteral("Who is the email for?"),
                         QStringLiteral("Please type in the email address"), EMAIL_PLACEHOLDER);
    if (address.contains(EMAIL_PLACEHOLDER))
        return Failed(TShareFailure::NoAddress,
                      QStringLiteral("You must enter a new email address or blank"));
    const auto file = ExistingFile(Type);
    if (!file.Ok())
        return file.Failure();
    if (!Dialogs.OpenUrl(MailLink(address, *file)))
        return Failed(TShareFailure::NotOpened,
                      QStringLiteral("Could not open the email program."));
    // For pasting into the mail program's attachment field.
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(*file);
    return TShareOutcome{};
}

TShareResult TShareCommands::bbCopyFileMouseDown(TShareFileType Type, bool ControlDown,
                                                 bool ShiftDown) {
    struct TForgetKeys {
        TWorkspace &Workspace;
        ~TForgetKeys() { Workspace.ClearKeys(); }
    } forget{Workspace};
    if (ControlDown && ShiftDown)
        return ShellFileName(Type);
    if (ControlDown)
        return FileNameToClipboard(Type);
    return FileTextToClipboard(Type);
}

TShareResult TShareCommands::FileNameToClipboard(TShareFileType Type) {
    const auto file = ExistingFile(Type);
    if (!file.Ok())
        return file.Failure();
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(*file);
    return TShareOutcome{TClipboardNote::FileName, *file};
}

TShareResult TShareCommands::ShellFileName(TShareFileType Type) {
    Workspace.ClearKeys();
    const auto file = ExistingFile(Type);
    if (!file.Ok())
        return file.Failure();
    if (!Dialogs.OpenUrl(FolderUrl(*file)))
        return Failed(TShareFailure::NotOpened, QStringLiteral("Could not open the file manager."));
    return TShareOutcome{};
}

TShareResult TShareCommands::FileTextToClipboard(TShareFileType Type) {
    const auto file = ExistingFile(Type);
    if (!file.Ok())
        return file.Failure();
    const auto copied = CopyFilesToClipboard(*file);
    if (!copied.Ok())
        return copied.Failure();
    return TShareOutcome{TClipboardNote::FileText, *file};
}

TResult<TDone, TShareFailure> TShareCommands::CopyFilesToClipboard(const QString &FileName) {
    QString text;
    QString error;
    if (!FileClipboardText(FileName, text, error))
        return Failed(TShareFailure::Unreadable,
                      QStringLiteral("ERROR: The file cannot be read:\n") + FileName +
                          QStringLiteral("\n") + error);
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(text);
    return TDone{};
}
