/*
 * Answers every dialog request on the command line: messages and questions go as single lines to
 * Out, each flushed at once. Question and AskSave print the fixed answer (Yes or Save when
 * AssumeYes holds, else No or Cancel) and return it. The input box returns its default text, the
 * file and folder dialogs return empty text as if cancelled, and opening a URL only prints it and
 * reports success.
 */
#include "ConsoleDialogs.h"

namespace {
void Print(FILE *out, const QString &text) {
    // The text is converted to the local 8-bit encoding for the console, and flushing keeps the
    // line in order with any other output.
    std::fputs(text.toLocal8Bit().constData(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
} // namespace

void TConsoleDialogs::Message(const QString &text) {
    // Every message is counted, whatever its text.
    ++MessageCount;
    Print(Out, text);
}

bool TConsoleDialogs::Question(const QString &title, const QString &text) {
    Print(Out, title + QStringLiteral(": ") + text +
                   (AssumeYes ? QStringLiteral(" [Yes]") : QStringLiteral(" [No]")));
    return AssumeYes;
}

TSaveChoice TConsoleDialogs::AskSave(const QString &title, const QString &text) {
    Print(Out, title + QStringLiteral(": ") + text +
                   (AssumeYes ? QStringLiteral(" [Save]") : QStringLiteral(" [Cancel]")));
    return AssumeYes ? TSaveChoice::Save : TSaveChoice::Cancel;
}

QString TConsoleDialogs::InputBox(const QString &, const QString &, const QString &defaultText) {
    return defaultText;
}

QString TConsoleDialogs::OpenFile(const QString &, const QStringList &) {
    return QString();
}

QString TConsoleDialogs::SaveFile(const QString &, const QString &, const QString &,
                                  const QStringList &) {
    return QString();
}

QString TConsoleDialogs::SelectFolder(const QString &) {
    return QString();
}

bool TConsoleDialogs::OpenUrl(const QUrl &url) {
    Print(Out, QStringLiteral("Open: ") + url.toString());
    return true;
}
