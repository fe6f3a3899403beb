/*
 * Fixed texts the librarian shows or looks for: its titles, the version line, the data folder's
 * name, the manual's file name, a prompt text and the default outward links.
 */
#pragma once

#include "Version.h"

#include <QString>

inline const QString APP_TITLE = QStringLiteral("ZYRN Library");
inline const QString MAIN_TITLE = QStringLiteral("The ZYRN Session Librarian");
// ZYRN_VERSION must expand to a string literal, since it is joined to "Version " at compile time.
inline const QString PROG_VERSION = QStringLiteral("Version " ZYRN_VERSION);
inline const QString DATA_FOLDER_NAME = QStringLiteral("/ZYRN_Files/");
inline const QString MANUAL_FILE = QStringLiteral("ZYRN Library OSX.pdf");
inline const QString PLEASE_SELECT = QStringLiteral("Please Select");

// Outward links; both can be changed in the librarian's settings (QSettings, group "Links").
inline const QString DEFAULT_DONATION_URL = QStringLiteral("https://zyrn.example/donate");
inline const QString DEFAULT_FORUM_URL = QStringLiteral("https://zyrn.example/forum");
