#pragma once

#include "report/ReportResult.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ReportOutline;
class EncodedSize;
struct ReportFacts;
struct ReportSource;
struct WriteProgress;

// A report being written: text in code page 932 unless told otherwise, every line ended by CR LF.
// It goes through a QSaveFile, so the file named appears whole when the report is complete, and
// an existing file is left untouched when anything fails.
class ReportFile final {
public:
    // How a report is written: its beginning, each project (its header and its ticked tree), and
    // its end. A project alone is one project; a group writes each of its projects in turn.
    struct Sections {
        // title: the project's line (". Project.vbp"), or the group file's for a group.
        std::function<void(ReportFile &, QStringView title)> begin;
        std::function<void(ReportFile &, const ReportOutline &, const ReportFacts &)> project;
        std::function<void(ReportFile &, const ReportFacts &)> end;
    };
    using WriteText = std::function<void(ReportFile &)>;

    enum class Encoding {
        Cp932,       // a character code page 932 cannot hold is written as "?"; no byte-order mark
        Utf8WithBom, // spreadsheet programs read Japanese from such a file correctly
        Utf8,
    };
    // Where a file must not go and how its text is encoded.
    struct Destination {
        QStringList protectedFiles;              // never written over: the loaded project file and its members
        const std::atomic<bool> *stop = nullptr; // polled while writing; when set, nothing is put in place
        Encoding encoding = Encoding::Cp932;
        WriteProgress *progress = nullptr; // told of every outline entry written, when given
    };

    // What a report would come to: its outline entries and its bytes.
    struct Size {
        std::int64_t entries = 0;
        std::int64_t bytes = 0;
    };
    // The most bytes a report or a listing is written with unless told otherwise: larger ones are
    // refused before anything is written.
    static constexpr std::int64_t kDefaultMaxBytes = std::int64_t{2} << 30;

    // The one way to write a report: refuses a path without the extension (in any letter case),
    // builds the outlines and the facts from the source, lets the sections write the lines, and puts
    // the file in place.
    static ReportResult Save(const QString &path, QStringView extension, const ReportSource &source,
                             const Sections &sections);
    // The size the report Save writes would have, worked out by running the same sections with
    // nothing written: every byte is counted as the encoding writes it, and the text of a call
    // entry once per procedure it stands for, so that it costs a walk of the outline. Exact for the
    // same facts (the time of writing has always the same length).
    static Size Measure(const ReportSource &source, const Sections &sections);
    // The same for any other text file this program writes (the procedure list, a graph).
    static ReportResult SaveText(const QString &path, QStringView extension, const Destination &destination,
                                 const WriteText &writeText);
    // The bytes SaveText would write with writeText in that encoding, counted with nothing written.
    static std::int64_t MeasureText(Encoding encoding, const WriteText &writeText);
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
    // Appends the text of the outline's entry, escaped for HTML when asked.
    void WriteEntryText(const ReportOutline &outline, int entry, bool escaped);
    // Says that one more entry of the outline has been written.
    void EntryWritten();
    // Writes text as one whole line.
    void WriteLine(QStringView text)
    {
        *this << text;
        EndLine();
    }

private:
    ReportFile(const QString &path, const std::atomic<bool> *stop, Encoding encoding, WriteProgress *progress);
    // A file that only counts the bytes it would write.
    explicit ReportFile(Encoding encoding);
    ~ReportFile();
    // Encodes and writes what is pending. Remembers the first failure; later writes are dropped.
    void Flush();

    QSaveFile mFile;
    QString mPending;
    QString mError;
    const std::atomic<bool> *mStop;
    Encoding mEncoding;
    WriteProgress *mProgress;
    bool mStopped = false;
    std::int64_t mReplaced = 0; // characters written as "?"
    // Counting, not writing: the bytes so far, and the bytes of call entries' texts by target and
    // way of showing (-1 until measured).
    std::unique_ptr<EncodedSize> mCount;
    std::int64_t mBytes = 0;
    std::vector<std::int64_t> mCallTextBytes;
};
