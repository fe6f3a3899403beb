#pragma once

#include <QObject>
#include <QStringList>

// The traffic log of the serial monitor: commands sent, recognised reply lines, failures and
// whole dump replies. The window mirrors it into its memo through the signals.
// Whenever a change leaves more than MAX_LINES lines, the TRIM_LINES oldest are removed.
class TTrafficLog : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_LINES = 5000;
    static constexpr int TRIM_LINES = 151;

    explicit TTrafficLog(QObject *parent = nullptr) : QObject(parent) {}

    // Adds text as one entry; line breaks inside it ("\n") make several lines.
    void Append(const QString &text);
    // Replaces the whole content.
    void SetLines(const QStringList &lines);
    void Clear();

    const QStringList &Lines() const { return Content; }
    int Count() const { return static_cast<int>(Content.size()); }
    QString Text() const { return Content.join(QLatin1Char('\n')); }

signals:
    // Lines were added at the end.
    void Appended(const QStringList &lines);
    // The count oldest lines were removed.
    void Trimmed(int count);
    // The content was replaced or cleared; read Lines().
    void Reset();
    // Any of the above.
    void Changed();

private:
    void Trim();

    QStringList Content;
};
