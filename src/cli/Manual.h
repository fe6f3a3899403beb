#pragma once

#include <QString>

// The user manual of the librarian: its pages and its mouse and key actions.

// The manual as HTML, for QTextDocument.
QString ManualHtml();

// Writes the manual as a PDF to fileName in one step (nothing is left under fileName on
// failure). Needs a QGuiApplication; throws std::runtime_error with the reason on failure.
void WriteManualPdf(const QString &fileName);
