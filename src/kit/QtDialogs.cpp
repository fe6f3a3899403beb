/*
 * Implements the dialog interface with Qt: modal message boxes, yes/no and save questions, text
 * input, file and folder pickers, URL opening and the system clipboard. Each one is shown over
 * Parent, which may be null. A cancelled dialog gives a fixed fallback: No, Cancel, the default
 * text or an empty path.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

void TQtDialogs::Message(const QString &text) {
    // Message boxes carry the caption given at construction, not one per call, and show no icon.
    QMessageBox box(QMessageBox::NoIcon, Title, text, QMessageBox::Ok, Parent);
    box.exec();
}

bool TQtDialogs::Question(const QString &title, const QString &text) {
    // No is the default button, so pressing Enter answers No.
    return QMessageBox::question(Parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

TSaveChoice TQtDialogs::AskSave(const QString &title, const QString &text) {
    // Save is the default button; closing the box or any other result falls through to Cancel.
    switch (QMessageBox::question(Parent, title, text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
    case QMessageBox::Save:
        return TSaveChoice::Save;
    case QMessageBox::Discard:
        return TSaveChoice::Discard;
    default:
        return TSaveChoice::Cancel;
    }
}

QString TQtDialogs::InputBox(const QString &title, const QString &prompt,
                             const QString &defaultText) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(Parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // A cancelled input returns defaultText, so the caller cannot tell a cancel from accepting the
    // unchanged text.
    return ok ? text : defaultText;
}

QString TQtDialogs::OpenFile(const QString &startDir, const QStringList &filters) {
    QFileDialog dialog(Parent, QString(), startDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // An empty string means cancelled or nothing selected.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TQtDialogs::SaveFile(const QString &startDir, const QString &initialName,
                             const QString &defaultSuffix, const QStringList &filters) {
    QFileDialog dialog(Parent, QString(), startDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // Replacing a file is the session writer's question (it keeps a backup): the dialog asks none.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The dialog takes the suffix without its dot: ".txt" and "txt" both become "txt".
    dialog.setDefaultSuffix(defaultSuffix.startsWith(QLatin1Char('.')) ? defaultSuffix.mid(1)
                                                                       : defaultSuffix);
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TQtDialogs::SelectFolder(const QString &startDir) {
    // Returns an empty string when the dialog is cancelled.
    return QFileDialog::getExistingDirectory(Parent, QString(), startDir);
}

bool TQtDialogs::OpenUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

void TQtDialogs::SetClipboardText(const QString &text) {
    QApplication::clipboard()->setText(text);
}

QString TQtDialogs::ClipboardText() {
    return QApplication::clipboard()->text();
}

void TQtDialogs::ClearClipboard() {
    QApplication::clipboard()->clear();
}

int TQtDialogs::ExecModal(QDialog &dialog) {
    return dialog.exec();
}
