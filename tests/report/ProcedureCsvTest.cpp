// The procedure list as CSV: quoting, both encodings byte for byte, and where it is not written.

#include "report/ProcedureCsv.h"
#include "base/TextCodec.h"
#include "support/TempProject.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A module in a subfolder, written in UTF-8 so that its declaration line can hold a character
// that code page 932 has not.
LoadedProject LoadCsvProject(TempProject &project)
{
    // The member path uses a backslash, and the CSV is expected to show it with a forward slash.
    project.Write("p.vbp", "Type=Exe\nModule=modA; src\\Mod A.bas\n");
    // The declaration's comment holds double quotes and a Hangul syllable. The quotes force CSV
    // quoting, and the syllable has no code page 932 form.
    project.WriteBytes("src/Mod A.bas", "\xEF\xBB\xBF"
                                        "Attribute VB_Name = \"modA\"\r\n"
                                        "Public Function 計算(a, b) ' \"税込\" 한\r\n"
                                        "    計算 = a\r\n"
                                        "End Function\r\n"
                                        "Sub Main()\r\n"
                                        "    x = 計算(1, 2)\r\n"
                                        "End Sub\r\n"
                                        "Private Sub Old_Stuff()\r\n"
                                        "End Sub\r\n");
    return project.Load("p.vbp");
}

const QString kExpectedText =
    "キー,プロシージャ,モジュール,スコープ,種類,ファイル,行,呼出元,呼出先,状態,宣言,要確認の理由\r\n"
    "modA.計算,計算,modA,PUBLIC,FUNCTION,src/Mod A.bas,2,1,0,,"
    "\"Public Function 計算(a, b) ' \"\"税込\"\" 한\",\r\n"
    "modA.Main,Main,modA,PUBLIC,SUB,src/Mod A.bas,5,0,1,,Sub Main(),\r\n"
    "modA.Old_Stuff,Old_Stuff,modA,PRIVATE,EVENT,src/Mod A.bas,8,0,0,未使用,"
    "Private Sub Old_Stuff(),\r\n";

} // namespace

// A field is quoted only when it holds a comma, a double quote, LF or CR. Full-width commas and
// outer spaces are left alone, and an empty field stays empty.
TEST(ProcedureCsv, QuotesFieldsAsRfc4180Says)
{
    const struct {
        const char *field;
        const char *written;
    } cases[] = {
        {"plain", "plain"},           {"", ""},
        {"a,b", "\"a,b\""},           {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},           {"two\nlines", "\"two\nlines\""},
        {"cr\ronly", "\"cr\ronly\""}, {"全角，カンマ", "全角，カンマ"},
        {" spaced ", " spaced "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProcedureCsv::QuoteField(QString::fromUtf8(c.field)), QString::fromUtf8(c.written)) << c.field;
}

TEST(ProcedureCsv, WritesUtf8WithByteOrderMarkOrCodePage932)
{
    TempProject project;
    const LoadedProject loaded = LoadCsvProject(project);
    ASSERT_EQ(loaded.procedures.Count(), 3);

    const QString utf8Path = project.Path("list.csv");
    ASSERT_TRUE(ProcedureCsv::Write(utf8Path, loaded.procedures, loaded.xref,
                                    {loaded.sourceFiles, nullptr, ProcedureCsv::kDefaultEncoding})
                    .Written());
    // UTF-8 output starts with a byte-order mark. The rest of the file is kExpectedText byte for
    // byte.
    EXPECT_EQ(project.ReadBytes("list.csv"), "\xEF\xBB\xBF" + kExpectedText.toUtf8());

    // An upper-case extension is accepted here as well.
    const QString cp932Path = project.Path("list932.CSV");
    ASSERT_TRUE(ProcedureCsv::Write(cp932Path, loaded.procedures, loaded.xref,
                                    {loaded.sourceFiles, nullptr, ReportFile::Encoding::Cp932})
                    .Written());
    QString withQuestionMark = kExpectedText;
    // The character that code page 932 lacks comes out as a single "?".
    withQuestionMark.replace("한", "?");
    const QByteArray expected = TextCodec::Encode(withQuestionMark);
    EXPECT_EQ(project.ReadBytes("list932.CSV"), expected);
    // This byte check shows the file is really encoded in code page 932, not UTF-8.
    EXPECT_TRUE(expected.contains("\x8C\x76\x8E\x5A")); // 計算 in code page 932
}

TEST(ProcedureCsv, RefusesOtherExtensionsAndTheProjectsOwnFiles)
{
    TempProject project;
    const LoadedProject loaded = LoadCsvProject(project);
    const ReportFile::Destination destination{loaded.sourceFiles, nullptr, ProcedureCsv::kDefaultEncoding};

    const ReportResult refused =
        ProcedureCsv::Write(project.Path("list.txt"), loaded.procedures, loaded.xref, destination);
    // A wrong extension is Refused, and no file is left behind.
    EXPECT_EQ(refused.status, ReportResult::Status::Refused);
    EXPECT_FALSE(QFile::exists(project.Path("list.txt")));

    // A member file named .csv stays as it was.
    project.Write("p.vbp", "Type=Exe\nModule=modA; data.csv\n");
    project.Write("data.csv", "Attribute VB_Name = \"modA\"\nSub A()\nEnd Sub\n");
    const QByteArray before = project.ReadBytes("data.csv");
    const LoadedProject own = project.Load("p.vbp");
    // The destination's source-file list names data.csv, so writing to it Fails rather than being
    // Refused, and the member's bytes stay unchanged.
    const ReportResult failed = ProcedureCsv::Write(project.Path("data.csv"), own.procedures, own.xref,
                                                    {own.sourceFiles, nullptr, ProcedureCsv::kDefaultEncoding});
    EXPECT_EQ(failed.status, ReportResult::Status::Failed);
    EXPECT_EQ(project.ReadBytes("data.csv"), before);
}

// DefuseFormula runs before QuoteField. A leading apostrophe is added to text starting with =, +,
// -, @, tab or CR. The result is then quoted when it needs to be, so "\r=x" becomes "'\r=x" inside
// quotes.
TEST(ProcedureCsv, PutsAnApostropheBeforeWhatASpreadsheetWouldEvaluate)
{
    const struct {
        const char *field;
        const char *written; // as the line holds it, after quoting
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\r=x", "\"'\r=x\""},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=1,2", "\"'=1,2\""},
        // Only the first character counts.
        {"a=1", "a=1"},
        {" =1", " =1"},
        {"'=1", "'=1"},
        {"＝全角", "＝全角"},
        {"42", "42"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString field = QString::fromUtf8(c.field);
        EXPECT_EQ(ProcedureCsv::QuoteField(ProcedureCsv::DefuseFormula(field)), QString::fromUtf8(c.written))
            << c.field;
    }
}

TEST(ProcedureCsv, MemberFilesNamedLikeFormulasAreWrittenAsTextInBothEncodings)
{
    // Legal file names on Windows; the second member is named by its file, having no VB_Name.
    TempProject project;
    // The second Module entry has no "name;" part, so its whole value is the file name.
    project.Write("p.vbp", "Type=Exe\nModule=@SUM(A1); @SUM(A1).bas\nModule==1+2.bas\n");
    project.WriteBytes("@SUM(A1).bas", "\xEF\xBB\xBF"
                                       "Attribute VB_Name = \"@SUM(A1)\"\r\n"
                                       "Public Sub Go() ' \xF0\x9F\x98\x80 x\r\n"
                                       "End Sub\r\n");
    // With no VB_Name, this module is named after its file, "=1+2".
    project.Write("=1+2.bas", "Private Sub Calc()\r\nEnd Sub\r\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_EQ(loaded.procedures.Count(), 2);

    // The key, module and file columns each start with @ or = and get an apostrophe. The procedure
    // names and declarations do not start with those characters and stay as they are.
    const QString expected =
        "キー,プロシージャ,モジュール,スコープ,種類,ファイル,行,呼出元,呼出先,状態,宣言,要確認の理由\r\n"
        "'@SUM(A1).Go,Go,'@SUM(A1),PUBLIC,SUB,'@SUM(A1).bas,2,0,0,未使用,"
        "Public Sub Go() ' 😀 x,\r\n"
        "'=1+2.Calc,Calc,'=1+2,PRIVATE,SUB,'=1+2.bas,1,0,0,未使用,Private Sub Calc(),\r\n";
    ASSERT_TRUE(ProcedureCsv::Write(project.Path("list.csv"), loaded.procedures, loaded.xref,
                                    {loaded.sourceFiles, nullptr, ProcedureCsv::kDefaultEncoding})
                    .Written());
    EXPECT_EQ(project.ReadBytes("list.csv"), "\xEF\xBB\xBF" + expected.toUtf8());
    ASSERT_TRUE(ProcedureCsv::Write(project.Path("list932.csv"), loaded.procedures, loaded.xref,
                                    {loaded.sourceFiles, nullptr, ReportFile::Encoding::Cp932})
                    .Written());
    // One "?" for the one character that code page 932 has not, though UTF-16 holds it in two units.
    QString in932 = expected;
    // The emoji takes two UTF-16 code units, yet the expected text holds only one "?".
    in932.replace(QStringLiteral("😀"), QStringLiteral("?"));
    EXPECT_EQ(project.ReadBytes("list932.csv"), TextCodec::Encode(in932));
    EXPECT_TRUE(project.ReadBytes("list932.csv").contains("Go() ' ? x,\r\n"));
}
