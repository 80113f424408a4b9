#pragma once

#include "report/ReportResult.h"

#include <QSaveFile>
#include <QString>
#include <QStringView>

#include <atomic>
#include <functional>

class ReportOutline;
struct ReportFacts;
struct ReportSource;

// A report being written: text in code page 932, every line ended by CR LF, no byte-order mark.
// It goes through a QSaveFile, so the file named appears whole when the report is complete, and
// an existing file is left untouched when anything fails.
class ReportFile final {
public:
    using WriteBody = std::function<void(ReportFile &, const ReportOutline &, const ReportFacts &)>;

    // The one way to write a report: refuses a path without the extension (in any letter case),
    // builds the outline and the facts from the source, lets writeBody write the lines, and puts
    // the file in place.
    static ReportResult Save(const QString &path, QStringView extension, const ReportSource &source,
                             const WriteBody &writeBody);
    // True when the path's extension is extension, without regard to letter case.
    static bool HasExtension(const QString &path, QStringView extension);

    // Appends text to the line being written.
    ReportFile &operator<<(QStringView text);
    ReportFile &operator<<(const QString &text) { return *this << QStringView(text); }
    ReportFile &operator<<(const char16_t *text) { return *this << QStringView(text); }
    // Appends count copies of c.
    void WriteRepeated(QChar c, qsizetype count);
    // Appends text with "&", "<" and ">" written as HTML entities.
    void WriteEscaped(QStringView text);
    // Ends the line being written.
    void EndLine();
    // Writes text as one whole line.
    void WriteLine(QStringView text)
    {
        *this << text;
        EndLine();
    }

private:
    ReportFile(const QString &path, const std::atomic<bool> *stop);
    // Encodes and writes what is pending. Remembers the first failure; later writes are dropped.
    void Flush();

    QSaveFile mFile;
    QString mPending;
    QString mError;
    const std::atomic<bool> *mStop;
    bool mStopped = false;
};
