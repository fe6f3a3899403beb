#pragma once

#include <QString>
#include <cstdio>

// Writes text and a line end to stream (nothing when there is none) and flushes it, so that
// what a command printed is out before it exits or waits.
inline void WriteLine(FILE *stream, const QString &text) {
    if (!stream)
        return;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
