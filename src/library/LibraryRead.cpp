#include "LibraryRead.h"

#include "ConvertError.h"
#include "Dialogs.h"
#include "SessionFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Takes the reader's messages as the reasons of a failed read; the library asks nothing.
class TReasonCollector : public IDialogs {
public:
    QStringList Messages;

    void Message(const QString &text) override { Messages << text; }
    bool Question(const QString &, const QString &) override { return false; }
    TSaveChoice AskSave(const QString &, const QString &) override { return TSaveChoice::Cancel; }
    QString InputBox(const QString &, const QString &, const QString &defaultText) override {
        return defaultText;
    }
    QString OpenFile(const QString &) override { return {}; }
    QString SaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString SelectFolder(const QString &) override { return {}; }
    bool OpenUrl(const QUrl &) override { return false; }
    void SetClipboardText(const QString &) override {}
    QString ClipboardText() override { return {}; }
    void ClearClipboard() override {}
    int ExecModal(QDialog &) override { return 0; }
};

QString CheckFailure(int code) {
    switch (code) {
    case -2:
        return QStringLiteral("the file does not exist");
    case 1:
        return QStringLiteral("not a session file: the first line lacks the XML declaration");
    case 2:
        return QStringLiteral("not a session file: the second line lacks <ZYRN_Session_v1.0>");
    default:
        return QStringLiteral("not a session file: the third line lacks <ZYRN_Info>");
    }
}

} // namespace

TLibraryRead ReadLibrarySession(const QString &FileName) {
    TLibraryRead read;
    try {
        // What can not be opened is named here, before the check would print its reason.
        const QFileInfo info(FileName);
        if (info.exists() && !info.isFile()) {
            read.Reason = info.isDir() ? QStringLiteral("a folder, not a file")
                                       : QStringLiteral("not a regular file");
            return read;
        }
        if (QFile file(FileName); info.exists() && !file.open(QIODevice::ReadOnly)) {
            read.Reason = file.errorString();
            return read;
        }
        const int check = CheckXMLFile(FileName);
        if (check != 0) {
            read.Reason = CheckFailure(check);
            return read;
        }
        TReasonCollector collector;
        TSession session;
        const TSessionFileInfo fileInfo = ReadXMLToMemo(FileName, session, collector);
        if (!fileInfo.InfoRead || !fileInfo.Complete) {
            read.Reason = collector.Messages.isEmpty() ? QStringLiteral("the file is incomplete")
                                                       : collector.Messages.join(QLatin1Char(' '));
            return read;
        }
        session.BuildSessionValues(true);
        read.Session = std::move(session);
    } catch (const std::exception &e) {
        read.Reason = QString::fromStdString(e.what());
    }
    return read;
}
