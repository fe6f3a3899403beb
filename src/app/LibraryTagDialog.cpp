/*
 * Builds the Add Tag dialog: an editable combo box holding the library's existing tags, with a
 * completer that matches any part of a tag regardless of case, above OK and Cancel buttons. OK
 * stays disabled while Tag() is empty, and Tag() gives the trimmed text of the field.
 */
#include "LibraryTagDialog.h"

#include "Widgets.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLibraryTagDialog::TLibraryTagDialog(const QStringList &existing, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fLibraryTag"));
    setWindowTitle(QStringLiteral("Add Tag"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        MakeLabel(this, "lLibraryTagName", QStringLiteral("Tag for the selected elements:")));

    cbLibraryTagName = Named(new QComboBox(this), "cbLibraryTagName");
    cbLibraryTagName->setEditable(true);
    // NoInsert keeps a typed tag out of the drop-down list when Enter is pressed, so the list
    // holds only the tags passed in.
    cbLibraryTagName->setInsertPolicy(QComboBox::NoInsert);
    cbLibraryTagName->addItems(existing);
    // Index -1 leaves the field empty instead of showing the first existing tag, so nothing is
    // picked until the user types or chooses.
    cbLibraryTagName->setCurrentIndex(-1);
    cbLibraryTagName->lineEdit()->setPlaceholderText(
        existing.isEmpty() ? QStringLiteral("A new tag, such as \"Bass\" or \"Live set\"")
                           : QStringLiteral("A new tag, or one you have: type part of it"));
    QCompleter *completer = cbLibraryTagName->completer();
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // With MatchContains and case-insensitivity, typing "as" offers both "Bass" and "Live set",
    // not only tags that start with it.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    layout->addWidget(cbLibraryTagName);
    layout->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bbOK = Named(buttons->button(QDialogButtonBox::Ok), "bbOK");
    Named(buttons->button(QDialogButtonBox::Cancel), "bbCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Tag() trims, so a field of only spaces counts as empty and keeps OK disabled.
    connect(cbLibraryTagName, &QComboBox::editTextChanged, this,
            [this] { bbOK->setEnabled(!Tag().isEmpty()); });
    // editTextChanged fires only on a change, so OK starts disabled to match the empty field.
    bbOK->setEnabled(false);
    layout->addWidget(buttons);

    // Room for a long tag and the completions below the field.
    setMinimumWidth(400);
    cbLibraryTagName->setFocus();
}

QString TLibraryTagDialog::Tag() const {
    return cbLibraryTagName->currentText().trimmed();
}
