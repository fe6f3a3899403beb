#pragma once

#include <QPixmap>
#include <QSize>

// A picture that summarises the librarian's mouse and key actions (help window, Help tab).
QPixmap DrawKeyActionsPicture(const QSize &Size);
