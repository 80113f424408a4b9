// The writers hand their output on in pieces; what they write must be byte for byte what the
// earlier whole-string forms made, which are kept here as the reference.

#include "analysis/ProcedureList.h"
#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "project/TreeText.h"
#include "report/HtmlReport.h"
#include "report/HtmlText.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"
#include "support/SyntheticProject.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

namespace {

// The tree as one string, every key and text made whole for each node.
QString WholeTreeLines(const ProjectTree &tree)
{
    QString out;
    VisitInDisplayOrder(tree, [&](NodeIndex node) {
        out += QString::number(tree.Level(node));
        out += u'\t';
        out += tree.Key(node);
        out += u'\t';
        out += tree.Text(node);
        out += u'\t';
        out += ImageKeyName(tree.Image(node));
        out += u'\n';
    });
    return out;
}

QString WholeProcedureLines(const ProcedureList &procedures)
{
    QString out;
    for (const ProcedureItem &item : procedures.Items()) {
        out += QStringList{item.key, item.name, item.member, item.scope, item.kind, item.line}.join(u'\t');
        out += u'\n';
    }
    return out;
}

// The outline lines of both reports as the earlier writers made them from whole lines.
QStringList WholeTextReportLines(const ReportOutline &outline)
{
    return outline.Lines();
}

QStringList WholeHtmlItemTexts(const ReportOutline &outline)
{
    QStringList texts;
    for (int entry = 1; entry < outline.Count(); ++entry)
        texts << u' ' + EscapeHtml(outline.Text(entry));
    return texts;
}

QString ReadCp932(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? TextCodec::Decode(file.readAll(), "windows-31j") : QString();
}

void ExpectSameOutput(const QString &projectPath, const LoadOptions &options, const QString &what)
{
    LoadedProject loaded = LoadProject(projectPath, options);
    ASSERT_TRUE(loaded.loaded) << what.toStdString();
    // Some of the tree unticked, so that the reports leave nodes out.
    for (NodeIndex node = 7; node < loaded.tree.Count(); node += 11)
        loaded.tree.SetSubtreeChecked(node, false);

    QStringList pieces;
    WriteTreeLines(loaded.tree, [&](QStringView piece) { pieces << piece.toString(); });
    EXPECT_EQ(pieces.join(QString()), WholeTreeLines(loaded.tree)) << what.toStdString();
    for (const QString &piece : pieces)
        EXPECT_TRUE(piece.endsWith(u'\n') && piece.size() < kOutputPieceSize + 100000) << what.toStdString();
    EXPECT_EQ(FormatProcedureLines(loaded.procedures), WholeProcedureLines(loaded.procedures)) << what.toStdString();

    ReportSource source = ReportSourceOf(loaded);
    source.clock = [] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4)); };
    TempProject out;
    const ReportOutline outline(loaded.tree);
    ASSERT_TRUE(TextReport::Write(out.Path("r.txt"), source).Written());
    const QString text = ReadCp932(out.Path("r.txt"));
    const QString rule = QString(80, u'-') + "\r\n";
    const QString body = text.section(rule, 1, 1);
    EXPECT_EQ(body, WholeTextReportLines(outline).join("\r\n") + "\r\n") << what.toStdString();

    ASSERT_TRUE(HtmlReport::Write(out.Path("r.htm"), source).Written());
    const QString html = ReadCp932(out.Path("r.htm"));
    qsizetype at = 0;
    for (const QString &item : WholeHtmlItemTexts(outline)) {
        at = html.indexOf(item + "\r\n", at);
        ASSERT_GE(at, 0) << what.toStdString() << " " << item.toStdString();
        at += item.size();
    }
}

} // namespace

TEST(StreamingOutput, WritersGiveTheWholeStringFormsOnGeneratedProjects)
{
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        TempProject project;
        const QString path = SyntheticProject::Tricky(seed).WriteTo(project.Folder());
        for (const bool rev : {false, true}) {
            LoadOptions options;
            options.switches.Call = !rev;
            options.switches.Rev = rev;
            options.maxNodes = 3000;
            ExpectSameOutput(path, options, QStringLiteral("seed %1 rev %2").arg(seed).arg(rev));
        }
    }
    // A larger one, whose tree is written in many pieces.
    TempProject project;
    SyntheticProjectSize size;
    size.procedures = 600;
    LoadOptions options;
    options.maxNodes = 60000;
    ExpectSameOutput(SyntheticProject::Large(size).WriteTo(project.Folder()), options, "large");
}
