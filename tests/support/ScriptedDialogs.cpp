/*
 * Answers dialog requests from queued scripts and records them: every interaction except reading
 * the clipboard is logged, and those needing an answer take the front of the one shared Answers
 * queue, so answers must be queued in the order the code under test asks. Clear empties the
 * records and queues but keeps Clipboard and UrlOpenSucceeds.
 */
#include "ScriptedDialogs.h"

QString TScriptedDialogs::NextAnswer(const QString &fallback) {
    // An empty queue gives fallback; otherwise the front answer is removed and returned, even when
    // it is a null string.
    if (Answers.empty())
        return fallback;
    QString a = Answers.front();
    Answers.pop_front();
    return a;
}

void TScriptedDialogs::Message(const QString &text) {
    Messages << text;
    Log << QStringLiteral("Message: ") + text;
}

bool TScriptedDialogs::Question(const QString &title, const QString &text) {
    Questions << title + QLatin1Char('|') + text;
    // Only the exact text "Yes" counts; any other queued answer, text answers included, gives No.
    const bool yes = NextAnswer(QStringLiteral("No")) == QLatin1String("Yes");
    Log << QStringLiteral("Question: ") + title + QLatin1Char('|') + text +
               (yes ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No"));
    return yes;
}

TSaveChoice TScriptedDialogs::AskSave(const QString &title, const QString &text) {
    Questions << title + QLatin1Char('|') + text;
    const QString a = NextAnswer(QStringLiteral("Cancel"));
    // Anything but "Save" or "Discard" is Cancel, and the log then shows Cancel rather than the
    // queued text.
    const TSaveChoice choice = a == QLatin1String("Save")      ? TSaveChoice::Save
                               : a == QLatin1String("Discard") ? TSaveChoice::Discard
                                                               : TSaveChoice::Cancel;
    Log << QStringLiteral("AskSave: ") + title + QLatin1Char('|') + text + QStringLiteral(" -> ") +
               (a == QLatin1String("Save") || a == QLatin1String("Discard")
                    ? a
                    : QStringLiteral("Cancel"));
    return choice;
}

QString TScriptedDialogs::InputBox(const QString &title, const QString &prompt,
                                   const QString &defaultText) {
    const QString a = NextAnswer(defaultText);
    Log << QStringLiteral("Input: ") + title + QLatin1Char('|') + prompt + QStringLiteral(" -> ") +
               a;
    // Cancel queues a null string, which returns defaultText just as an empty queue does; an empty
    // but non-null answer is returned as it is.
    return a.isNull() ? defaultText : a;
}

QString TScriptedDialogs::OpenFile(const QString &startDir, const QStringList &filters) {
    Filters = filters;
    const QString a = NextAnswer(QString());
    Log << QStringLiteral("OpenFile: ") + startDir + QStringLiteral(" -> ") + a;
    return a;
}

QString TScriptedDialogs::SaveFile(const QString &startDir, const QString &initialName,
                                   const QString &defaultSuffix, const QStringList &filters) {
    Filters = filters;
    const QString a = NextAnswer(QString());
    Log << QStringLiteral("SaveFile: ") + startDir + QLatin1Char('|') + initialName +
               QLatin1Char('|') + defaultSuffix + QStringLiteral(" -> ") + a;
    return a;
}

QString TScriptedDialogs::SelectFolder(const QString &startDir) {
    const QString a = NextAnswer(QString());
    Log << QStringLiteral("SelectFolder: ") + startDir + QStringLiteral(" -> ") + a;
    return a;
}

bool TScriptedDialogs::OpenUrl(const QUrl &url) {
    // The URL is recorded even when UrlOpenSucceeds is false.
    OpenedUrls.push_back(url);
    Log << QStringLiteral("OpenUrl: ") + url.toString();
    return UrlOpenSucceeds;
}

void TScriptedDialogs::SetClipboardText(const QString &text) {
    Clipboard = text;
    Log << QStringLiteral("Clipboard: ") + text;
}

QString TScriptedDialogs::ClipboardText() {
    return Clipboard;
}

void TScriptedDialogs::ClearClipboard() {
    Clipboard.clear();
    Log << QStringLiteral("ClipboardClear");
}

void TScriptedDialogs::Clear() {
    Messages.clear();
    Questions.clear();
    Log.clear();
    Filters.clear();
    OpenedUrls.clear();
    Answers.clear();
    DialogScripts.clear();
    ModalCount = 0;
}

int TScriptedDialogs::ExecModal(QDialog &dialog) {
    ++ModalCount;
    Log << QStringLiteral("Modal");
    // Without a script the call still counts in ModalCount and returns 0, as a cancelled dialog
    // would.
    if (DialogScripts.empty())
        return 0;
    auto script = std::move(DialogScripts.front());
    DialogScripts.pop_front();
    return script(dialog);
}
