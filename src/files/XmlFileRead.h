#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <optional>

// Reading the program's XML files (session files, "Config.xml") with bounds, so that no file
// can block, exhaust memory or take more than linear time. Only the readers in src/files use
// this header.

// The largest file read: a session file is about 20 KB, "Config.xml" under 1 KB.
inline constexpr qint64 MAX_XML_FILE_BYTES = 16 * 1024 * 1024;
// The most elements a document may have: a session file has about 200, "Config.xml" 21.
inline constexpr int MAX_XML_ELEMENTS = 10000;

// Opens fileName for reading without blocking: refuses (empty error on success, otherwise the
// reason) what is not a regular file, such as a named pipe, a device or a folder, and a file
// larger than maxBytes. The reasons name what the name stands for ("it is a folder, not a
// file", "its symbolic links lead round in a loop") or are the system's ("Permission denied").
// errorNumber, when given, receives the system's errno of a failed call, 0 otherwise.
bool OpenRegularFile(const QString &fileName, qint64 maxBytes, QFile &file, QString &error,
                     int *errorNumber = nullptr);

// The whole of a regular file of at most maxBytes; nothing, with the reason in error, otherwise.
std::optional<QByteArray> ReadRegularFile(const QString &fileName, qint64 maxBytes, QString &error,
                                          int *errorNumber = nullptr);

// Parses data into doc. Before the document is built, a streaming pass refuses what the
// program's files never hold: a document type declaration (its entities could multiply the
// text), a tag with more than 64 attributes (the parser's time grows with their square),
// elements nested deeper than MaxDepth (the root counts as 1), more than MAX_XML_ELEMENTS
// elements, and XML that is not well-formed. False, with the reason in error,
// when the document is refused.
bool ParseXmlBounded(const QByteArray &data, int maxDepth, QDomDocument &doc, QString &error);
