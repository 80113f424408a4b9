#include "report/HtmlReport.h"
#include "report/HtmlText.h"

#include "Version.h"
#include "report/ReportFacts.h"
#include "report/ReportFile.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"

#include <array>

namespace {

// The colour texts of the four report colours: back colours and their text colours.
struct HtmlColours {
    std::array<QString, 4> back;
    std::array<QString, 4> text;

    explicit HtmlColours(const ReportColours &colours)
    {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            back[i] = HtmlColor(colours[i]);
            text[i] = HtmlColor(ContrastTextColor(colours[i]));
        }
    }
};

void WriteBeginning(ReportFile &file, QStringView title, const HtmlColours &colours, bool utf8)
{
    file.WriteLine(u"<HTML>");
    file.WriteLine(u"<HEAD>");
    // A browser takes a page without a declaration for the reader's own code page, which on a
    // Japanese desktop is 932; UTF-8 must be declared.
    if (utf8)
        file.WriteLine(u"<META charset=utf-8>");
    file << u"<TITLE>" << EscapeHtml(title) << u"</TITLE>";
    file.EndLine();
    file.WriteLine(u"</HEAD>");
    file << u"<BODY bgcolor=" << colours.back[0] << u" text=" << colours.text[0] << u">";
    file.EndLine();
}

void WriteHeader(ReportFile &file, const ReportFacts &facts, const HtmlColours &colours)
{
    // The header's cells, rows and fonts are left open, as browsers allow.
    const QString cell = QStringLiteral("<TD><FONT color=%1>").arg(colours.text[1]);
    const auto writeRow = [&](QStringView caption, QStringView value) {
        file.WriteLine(u"<TR>");
        file << cell << caption;
        file.EndLine();
        file << cell << value;
        file.EndLine();
    };
    file << u"<TABLE width=100% bgcolor=" << colours.back[1] << u">";
    file.EndLine();
    writeRow(u"ファイル名 ", EscapeHtml(facts.fileName));
    writeRow(u"パス ", EscapeHtml(facts.folder));
    writeRow(u"更新日時 ", facts.modified);
    writeRow(u"表示: ", facts.shown);
    // The kind row is white whatever the colours.
    file.WriteLine(u"<TR>");
    file.WriteLine(u"<TD><FONT color=white>種類: ");
    file << u"<TD><FONT color=white>" << facts.kind;
    file.EndLine();
    file.WriteLine(u"</TABLE>");
    for (const QString &note : facts.notes) {
        file << note << u"<BR>";
        file.EndLine();
    }
    file.WriteLine(u"<HR>");
}

// Folders (level 2) and items (level 3) are bars in colours 2 and 3; deeper entries are list
// items in the page's text colour. Every entry opens one list more than its level minus two, so
// after an entry of level d there are d - 1 lists open.
void WriteTree(ReportFile &file, const ReportOutline &outline, const HtmlColours &colours)
{
    const QString listItem = QStringLiteral("<LI><FONT color=%1>").arg(colours.text[0]);
    int previous = 0;
    file.EntryWritten(); // the project's entry, which the header stands for
    for (int entry = 1; entry < outline.Count(); ++entry) {
        const int level = outline.Level(entry);
        if (level > previous) {
            file.WriteLine(u"<UL>");
        } else if (level < previous) {
            for (int i = 0; i < previous - level + 1; ++i)
                file.WriteLine(u"</UL>");
            file.WriteLine(u"<UL>");
        }
        // " text", escaped and appended in pieces.
        const auto writeText = [&] {
            file << u" ";
            file.WriteEntryText(outline, entry, true);
            file.EndLine();
        };
        if (level == 2 || level == 3) {
            const std::size_t colour = static_cast<std::size_t>(level);
            file.WriteLine(u"<TABLE width=100%>");
            file << u"<TR bgcolor=" << colours.back[colour] << u">";
            file.EndLine();
            file.WriteLine(u"<TD>");
            file << u"<FONT color=" << colours.text[colour] << u">";
            file.EndLine();
            writeText();
            file.WriteLine(u"</TABLE>");
        } else {
            file << listItem;
            writeText();
        }
        previous = level;
        file.EntryWritten();
    }
    for (int i = 0; i < previous - 1; ++i)
        file.WriteLine(u"</UL>");
}

void WriteFooter(ReportFile &file, const ReportFacts &facts)
{
    file.WriteLine(u"<HR>");
    file << u"Created By \"" << QString::fromUtf8(kestrune::kDescription) << u"\" Ver" << facts.version << u"<BR>";
    file.EndLine();
    file << facts.writtenAt << u"<BR>";
    file.EndLine();
    file.WriteLine(u"<BR>");
    file.WriteLine(u"</BODY>");
    file.WriteLine(u"</HTML>");
}

// The sections of the report in the source's colours and encoding; colours must outlive them.
ReportFile::Sections Sections(const ReportSource &source, const HtmlColours &colours)
{
    const bool utf8 = source.encoding == ReportEncoding::Utf8;
    ReportFile::Sections sections;
    sections.begin = [&colours, utf8](ReportFile &file, QStringView title) {
        WriteBeginning(file, title, colours, utf8);
    };
    sections.project = [&colours](ReportFile &file, const ReportOutline &outline, const ReportFacts &facts) {
        WriteHeader(file, facts, colours);
        WriteTree(file, outline, colours);
    };
    sections.end = [](ReportFile &file, const ReportFacts &facts) { WriteFooter(file, facts); };
    return sections;
}

} // namespace

ReportResult HtmlReport::Write(const QString &path, const ReportSource &source)
{
    const HtmlColours colours(source.colours);
    return ReportFile::Save(path, kExtension, source, Sections(source, colours));
}

ReportFile::Size HtmlReport::Measure(const ReportSource &source)
{
    const HtmlColours colours(source.colours);
    return ReportFile::Measure(source, Sections(source, colours));
}
