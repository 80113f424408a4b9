/*
 * Writes the plain-text report by handing ReportFile a set of section callbacks: an empty
 * beginning, the project's header facts and its outline between two rules, and a footer. Write and
 * Measure build the same sections, so Measure counts what Write would put out.
 */
#include "report/TextReport.h"

#include "Version.h"
#include "report/ReportFacts.h"
#include "report/ReportFile.h"
#include "report/ReportOutline.h"

namespace {

void WriteRule(ReportFile &file)
{
    // A rule is 80 hyphens and a line end.
    file.WriteRepeated(u'-', 80);
    file.EndLine();
}

ReportFile::Sections Sections()
{
    ReportFile::Sections sections;
    // The text report has no preamble before the project.
    sections.begin = [](ReportFile &, QStringView) {};
    sections.project = [](ReportFile &file, const ReportOutline &outline, const ReportFacts &facts) {
        file << u"ファイル名: " << facts.fileName;
        file.EndLine();
        file << u"パス: " << facts.folder;
        file.EndLine();
        file << u"更新日時: " << facts.modified;
        file.EndLine();
        file << u"表示: " << facts.shown;
        file.EndLine();
        file << u"種類: " << facts.kind;
        file.EndLine();
        for (const QString &note : facts.notes)
            file.WriteLine(note);
        WriteRule(file);
        // A level 3 entry with text "Foo" becomes "... Foo"; each line is counted once ended.
        for (int entry = 0; entry < outline.Count(); ++entry) {
            // The line "... text", appended in pieces.
            file.WriteRepeated(u'.', outline.Level(entry));
            file << u" ";
            file.WriteEntryText(outline, entry, false);
            file.EndLine();
            file.EntryWritten();
        }
        WriteRule(file);
    };
    sections.end = [](ReportFile &file, const ReportFacts &facts) {
        // "Ver" is followed directly by the version, with no blank between.
        file << u"Created By " << QString::fromUtf8(kestrune::kDescription) << u"Ver" << facts.version;
        file.EndLine();
        file.WriteLine(facts.writtenAt);
    };
    return sections;
}

} // namespace

ReportResult TextReport::Write(const QString &path, const ReportSource &source)
{
    // Save refuses a path not ending in kExtension.
    return ReportFile::Save(path, kExtension, source, Sections());
}

ReportFile::Size TextReport::Measure(const ReportSource &source)
{
    return ReportFile::Measure(source, Sections());
}
