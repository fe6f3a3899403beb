/*
 * Shares the working or resource session file by email, by copying its name or text to the
 * clipboard, or by opening its folder. Each command resolves the file through CheckFileType and
 * ExistingFile, which fail when no file is named or it is not on disk. Each returns a TShareResult
 * that carries either an outcome with a clipboard note or a failure kind with its message. Dialogs
 * handles every outside action: input boxes, URLs and the clipboard.
 */
#include "ShareCommands.h"

#include "Dialogs.h"
#include "Workspace.h"

#include <QFile>
#include <QFileInfo>

const QString TShareCommands::EMAIL_PLACEHOLDER = QStringLiteral("someone@example.invalid");
const QString TShareCommands::NO_FILE = QStringLiteral("Error");

QUrl MailLink(const QString &address, const QString &fileName) {
    // "@" may stay as it is in the address, "/" in the path; everything else that is not
    // plainly safe is percent-encoded.
    const QByteArray link = QByteArrayLiteral("mailto:") +
                            QUrl::toPercentEncoding(address.trimmed(), "@") +
                            QByteArrayLiteral("?subject=ZYRN%20Session%20File") +
                            QByteArrayLiteral("&body=Here%20is%20the%20ZYRN%20file.") +
                            QByteArrayLiteral("&attach=") + QUrl::toPercentEncoding(fileName, "/");
    // In strict mode a malformed encoding yields an invalid URL, which the caller passes to
    // OpenUrl as it is.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QUrl FolderUrl(const QString &fileName) {
    QString folder = QFileInfo(fileName).absolutePath();
    // A trailing slash is added so that the URL names the folder itself.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

bool FileClipboardText(const QString &fileName, QString &text, QString &error) {
    QFile file(fileName);
    // On any failure only error is set, and text keeps whatever it held.
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    text = QString::fromUtf8(bytes);
    // CRLF pairs are converted first so that no pair turns into two line ends: "a\r\nb\r" becomes
    // "a\nb\n" and then "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The line end of the last line ends it; it does not start another.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return true;
}

namespace {

TFailure<TShareFailure> Failed(TShareFailure why, const QString &text) {
    return {why, text};
}

} // namespace

TResult<QString, TShareFailure> TShareCommands::CheckFileType(TShareFileType type) {
    // Any type other than Session uses the resource file.
    if (type != TShareFileType::Session) {
        if (!Workspace.ResourceFileName().isEmpty())
            return Workspace.ResourceFileName();
        return Failed(TShareFailure::NoFile,
                      QStringLiteral("ERROR: There is no Resource file loaded."));
    }
    if (!Workspace.SessionFileName().isEmpty())
        return Workspace.SessionFileName();
    return Failed(TShareFailure::NoFile, QStringLiteral("ERROR: There is no ZYRN file loaded."));
}

TResult<QString, TShareFailure> TShareCommands::ExistingFile(TShareFileType type) {
    auto file = CheckFileType(type);
    if (file.Ok() && !QFileInfo(*file).isFile())
        return Failed(TShareFailure::FileMissing,
                      QStringLiteral("ERROR: The file cannot be found:\n") + *file);
    return file;
}

TShareResult TShareCommands::bbEmailClick(TShareFileType type) {
    // An unsaved fetch is refused before the address is asked for.
    if (Workspace.FetchedUnsaved())
        return Failed(TShareFailure::FetchUnsaved,
                      QStringLiteral("Data has been fetched from the ZYRN but NOT saved to a "
                                     "file.\nSave the file and try again"));
    const QString address =
        Dialogs.InputBox(QStringLiteral("Who is the email for?"),
                         QStringLiteral("Please type in the email address"), EMAIL_PLACEHOLDER);
    // Any input that still contains the placeholder is refused; an empty address passes through to
    // MailLink.
    if (address.contains(EMAIL_PLACEHOLDER))
        return Failed(TShareFailure::NoAddress,
                      QStringLiteral("You must enter a new email address or blank"));
    // The file is checked only after the address dialog, so a missing file is reported after the
    // user has typed an address.
    const auto file = ExistingFile(type);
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

TShareResult TShareCommands::bbCopyFileMouseDown(TShareFileType type, bool controlDown,
                                                 bool shiftDown) {
    struct TForgetKeys {
        TWorkspace &Workspace;
        ~TForgetKeys() { Workspace.ClearKeys(); }
    } forget{Workspace};
    // Control with Shift opens the folder, Control alone copies the name, and anything else, Shift
    // alone included, copies the text.
    if (controlDown && shiftDown)
        return ShellFileName(type);
    if (controlDown)
        return FileNameToClipboard(type);
    return FileTextToClipboard(type);
}

TShareResult TShareCommands::FileNameToClipboard(TShareFileType type) {
    const auto file = ExistingFile(type);
    if (!file.Ok())
        return file.Failure();
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(*file);
    return TShareOutcome{TClipboardNote::FileName, *file};
}

TShareResult TShareCommands::ShellFileName(TShareFileType type) {
    Workspace.ClearKeys();
    const auto file = ExistingFile(type);
    if (!file.Ok())
        return file.Failure();
    if (!Dialogs.OpenUrl(FolderUrl(*file)))
        return Failed(TShareFailure::NotOpened, QStringLiteral("Could not open the file manager."));
    return TShareOutcome{};
}

TShareResult TShareCommands::FileTextToClipboard(TShareFileType type) {
    const auto file = ExistingFile(type);
    if (!file.Ok())
        return file.Failure();
    const auto copied = CopyFilesToClipboard(*file);
    if (!copied.Ok())
        return copied.Failure();
    return TShareOutcome{TClipboardNote::FileText, *file};
}

TResult<TDone, TShareFailure> TShareCommands::CopyFilesToClipboard(const QString &fileName) {
    QString text;
    QString error;
    if (!FileClipboardText(fileName, text, error))
        return Failed(TShareFailure::Unreadable,
                      QStringLiteral("ERROR: The file cannot be read:\n") + fileName +
                          QStringLiteral("\n") + error);
    // The clipboard is cleared only after the file has been read, so a failed read leaves the
    // clipboard unchanged.
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(text);
    return TDone{};
}
