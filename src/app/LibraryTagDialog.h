#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

// "Add Tag": the name of a tag for the selected library results, typed or picked from the tags
// the library has; the field offers the existing tags that hold what was typed.
class TLibraryTagDialog : public QDialog {
    Q_OBJECT
public:
    TLibraryTagDialog(const QStringList &existing, QWidget *parent);

    // The tag typed or picked, without surrounding blanks.
    QString Tag() const;

private:
    QComboBox *cbLibraryTagName = nullptr;
    QPushButton *bbOK = nullptr;
};
