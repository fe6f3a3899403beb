#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts the bytes of the device into lines as they arrive. A line ends at "\r", "\n" or "\r\n",
// wherever the pieces split them: a "\n" that follows a "\r", also in the next piece, belongs to
// the same line end. Empty lines are left out: they are never a reply or part of one.
class TLineFramer {
public:
    // The lines the bytes closed, in order, without their ends.
    QStringList Feed(const QByteArray &bytes);
    // True while part of a line has arrived without its end.
    bool HasOpenLine() const { return !Partial.isEmpty(); }
    // Takes the part of a line that arrived without its end, as if the end had come.
    QString TakeOpenLine();
    // Forgets everything, also a "\r" whose "\n" may still come.
    void Reset();

private:
    QByteArray Partial;
    bool AfterCarriageReturn = false;
};
