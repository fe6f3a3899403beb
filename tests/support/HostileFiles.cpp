#include "HostileFiles.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// The first lines of the file, up to and including the root's first child's start tag; Tail
// closes them.
QByteArray Head(THostileRoot root) {
    return root == THostileRoot::Session ? QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                      "<ZYRN_Session_v1.0>\n<ZYRN_Info>\n")
                                         : QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                      "<ZYRN_Config>\n<ComPort>\n");
}

QByteArray Tail(THostileRoot root) {
    return root == THostileRoot::Session ? QByteArray("</ZYRN_Info>\n</ZYRN_Session_v1.0>\n")
                                         : QByteArray("</ComPort>\n</ZYRN_Config>\n");
}

} // namespace

QByteArray DeepXml(THostileRoot Root, int Depth) {
    return Head(Root) + QByteArray("<a>").repeated(Depth) + QByteArray("</a>").repeated(Depth) +
           Tail(Root);
}

QByteArray ManyAttributesXml(THostileRoot Root, int Count) {
    QByteArray tag("<a");
    for (int i = 0; i < Count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    return Head(Root) + tag + "/>" + Tail(Root);
}

QByteArray EntityXml(THostileRoot Root, int Uses) {
    QByteArray head = Head(Root);
    head.insert(head.indexOf('\n'), "<!DOCTYPE x [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>");
    return head + QByteArray("&e;").repeated(Uses) + Tail(Root);
}

QByteArray WideXml(THostileRoot Root, int Count) {
    return Head(Root) + QByteArray("<a/>").repeated(Count) + Tail(Root);
}

bool MakeNamedPipe(const QString &path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool MakeSparseFile(THostileRoot Root, const QString &path, qint64 Size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Head(Root)) > 0 &&
           f.resize(Size);
}

std::function<bool(const QString &)> WriteHostile(const QByteArray &Text) {
    return [Text](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(Text) == Text.size();
    };
}
