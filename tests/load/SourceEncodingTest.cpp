// Projects written on other than Japanese Windows: read in the encoding chosen, or judged file by
// file with "auto", which names each file it did not read as code page 932.

#include "base/CharsetDetector.h"
#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "load/SourceExcerpt.h"
#include "support/LoadedLibraries.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

QStringList ProblemsOf(const LoadedProject &loaded)
{
    QStringList out;
    for (const Problem &p : loaded.problems)
        out << p.ToString();
    return out;
}

LoadOptions WithEncoding(const QString &encoding)
{
    LoadOptions options = TempProject::NoCallTrees();
    options.encoding = encoding;
    return options;
}

// The project's title, a procedure's name and a comment in its body, all in the language of the
// encoding; a member file that names itself.
struct LanguageCase {
    const char *encoding;
    QString title;
    QString procedure;
    QString comment;
};

const LanguageCase kLanguages[] = {
    {"GBK", QStringLiteral("库存管理"), QStringLiteral("显示数据"), QStringLiteral("' 中文注释：数据")},
    {"windows-1252", QStringLiteral("Gestión"), QStringLiteral("Überprüfen"), QStringLiteral("' café à 5 €")},
    {"Big5", QStringLiteral("庫存管理"), QStringLiteral("顯示資料"), QStringLiteral("' 中文註解")},
    {"windows-949", QStringLiteral("재고 관리"), QStringLiteral("표시"), QStringLiteral("' 한국어 주석 갂")},
    {"UTF-8", QStringLiteral("Ünïcode 日本"), QStringLiteral("表示"), QStringLiteral("' 混在 é 中文")},
};

QString ModuleText(const LanguageCase &c)
{
    return "Attribute VB_Name = \"modA\"\nPublic Sub " + c.procedure + "()\n    " + c.comment + "\nEnd Sub\n";
}

} // namespace

TEST(SourceEncoding, MemberFilesReadRightInTheEncodingChosen)
{
    for (const LanguageCase &c : kLanguages) {
        SCOPED_TRACE(c.encoding);
        TempProject project;
        project.Write("p.vbp", "Type=Exe\nTitle=\"" + c.title + "\"\nModule=modA; a.bas\n", c.encoding);
        project.Write("a.bas", ModuleText(c), c.encoding);
        const LoadedProject loaded = project.Load("p.vbp", WithEncoding(c.encoding));
        ASSERT_TRUE(loaded.loaded);
        EXPECT_TRUE(loaded.problems.isEmpty()) << ProblemsOf(loaded).join('\n').toStdString();
        EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"TITLE")), "タイトル " + c.title);
        const NodeIndex procedure = loaded.tree.Find("modA." + c.procedure);
        ASSERT_NE(procedure, kNoNode);
        // The source pane reads the file again, in the same encoding.
        const SourceExcerpt excerpt = SourceExcerpt::Of(loaded, procedure);
        ASSERT_EQ(excerpt.lines.size(), 3);
        EXPECT_EQ(excerpt.lines.at(1).trimmed(), c.comment);
    }
}

TEST(SourceEncoding, AutoReadsEachFileByItselfAndNamesThoseNotInCodePage932)
{
    TempProject project;
    // The project file itself in Windows-1252 (E9 before a quote is no character of code page 932);
    // members in 932, UTF-8 without and with a mark, and 1252; one file listed twice.
    const QString vbp = project.Write("p.vbp",
                                      "Type=Exe\nTitle=\"Café\"\nModule=modJ; j.bas\nModule=modU; u.bas\n"
                                      "Module=modB; b.bas\nModule=modW; w.bas\nModule=modW2; w.bas\n",
                                      "windows-1252");
    project.Write("j.bas", "Public Sub 初期化()\n    ' 日本語\nEnd Sub\n");
    const QString u = project.Write("u.bas", "Public Sub 显示()\n    ' 中文 é\nEnd Sub\n", "UTF-8");
    const QString b = project.WriteBytes("b.bas", "\xEF\xBB\xBFPublic Sub Tick()\r\nEnd Sub\r\n");
    const QString w = project.Write("w.bas", "Public Sub Überprüfen()\n    ' café\nEnd Sub\n", "windows-1252");

    const LoadedProject loaded = project.Load("p.vbp", WithEncoding(TextCodec::kAutoEncoding));
    ASSERT_TRUE(loaded.loaded);
    EXPECT_EQ(ProblemsOf(loaded), QStringList({
                                      QDir::toNativeSeparators(vbp) + ": 文字コード Windows-1252 として読みました",
                                      QDir::toNativeSeparators(u) + ": 文字コード UTF-8 として読みました",
                                      QDir::toNativeSeparators(b) + ": 文字コード UTF-8 として読みました",
                                      QDir::toNativeSeparators(w) + ": 文字コード Windows-1252 として読みました",
                                  }));
    EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"TITLE")), "タイトル Café");
    for (const char16_t *key : {u"modJ.初期化", u"modU.显示", u"modB.Tick", u"modW.Überprüfen", u"modW2.Überprüfen"})
        EXPECT_NE(loaded.tree.Find(key), kNoNode) << QString::fromUtf16(key).toStdString();
    EXPECT_EQ(SourceExcerpt::Of(loaded, loaded.tree.Find(u"modU.显示")).lines.value(1).trimmed(), "' 中文 é");

    // Read as code page 932 the same project says nothing of encodings, only of the bytes that
    // are not 932.
    const LoadedProject as932 = project.Load("p.vbp");
    for (const QString &problem : ProblemsOf(as932))
        EXPECT_FALSE(problem.contains("として読みました")) << problem.toStdString();
}

// uchardet is loaded when "auto" first judges a file, not at the start: most runs read code page 932.
TEST(SourceEncoding, UchardetIsLoadedWhenAutoFirstJudgesAFile)
{
#ifndef KESTRUNE_UCHARDET_LIBRARY
    GTEST_SKIP() << "uchardet is linked in, or this build has none";
#endif
    const std::optional<bool> loadedAtStart = IsLibraryLoaded("libuchardet.so");
    if (!loadedAtStart)
        GTEST_SKIP() << "this system does not say which libraries are loaded";
    EXPECT_FALSE(*loadedAtStart);
    TempProject project;
    project.Write("P.vbp", "Type=Exe\nModule=m; m.bas\n");
    project.Write("m.bas", "Attribute VB_Name = \"m\"\n' 日本語\n");
    project.Load("P.vbp");
    EXPECT_FALSE(*IsLibraryLoaded("libuchardet.so"));
    LoadOptions options = TempProject::NoCallTrees();
    options.encoding = QStringLiteral("auto");
    project.Load("P.vbp", options);
    EXPECT_TRUE(*IsLibraryLoaded("libuchardet.so"));
}

// A project of Chinese, Korean and Japanese members read with "auto": each member in its own
// encoding, named in the problems with it; the Japanese one in code page 932 is not named.
TEST(SourceEncoding, AutoJudgesEastAsianMembersAndNamesTheirEncodings)
{
    if (!CharsetDetector::Available())
        GTEST_SKIP() << "built without uchardet";
    const struct Member {
        const char *file;
        const char *encoding;
        const char *shown; // empty when not named
        QString procedure;
        QString comment;
    } members[] = {
        {"g.bas", "GBK", "GBK", QStringLiteral("显示数据"), QStringLiteral("' 在线用户窗口：文件没有找到，请重新选择")},
        {"t.bas", "Big5", "Big5", QStringLiteral("顯示資料"), QStringLiteral("' 找不到檔案，請重新選擇")},
        {"k.bas", "windows-949", "EUC-KR", QStringLiteral("표시"), QStringLiteral("' 파일을 찾을 수 없습니다")},
        {"e.bas", "EUC-JP", "EUC-JP", QStringLiteral("表示"), QStringLiteral("' ファイルが見つかりません")},
        {"j.bas", "windows-31j", "", QStringLiteral("初期化"), QStringLiteral("' エラーが発生しました。管理者に連絡")},
    };
    TempProject project;
    QString vbp = "Type=Exe\n";
    for (const Member &m : members)
        vbp += QStringLiteral("Module=mod%1; %2\n").arg(QChar(m.file[0]).toUpper(), m.file);
    project.Write("p.vbp", vbp);
    QStringList named;
    for (const Member &m : members) {
        const QString path = project.Write(
            m.file, "Public Sub " + m.procedure + "()\n    " + m.comment + "\n    x = 1\nEnd Sub\n", m.encoding);
        if (*m.shown)
            named << QDir::toNativeSeparators(path) + ": 文字コード " + m.shown + " として読みました";
    }
    const LoadedProject loaded = project.Load("p.vbp", WithEncoding(TextCodec::kAutoEncoding));
    ASSERT_TRUE(loaded.loaded);
    EXPECT_EQ(ProblemsOf(loaded), named);
    for (const Member &m : members) {
        SCOPED_TRACE(m.file);
        const NodeIndex procedure =
            loaded.tree.Find(QStringLiteral("mod%1.").arg(QChar(m.file[0]).toUpper()) + m.procedure);
        ASSERT_NE(procedure, kNoNode);
        // The source pane judges the file again and reads it alike.
        EXPECT_EQ(SourceExcerpt::Of(loaded, procedure).lines.value(1).trimmed(), m.comment);
    }
}

// Under "auto" a file too short for the detector ("' 中" in GBK is valid code page 932 too, as two
// half-width katakana) takes the encoding most of the files read before it were read in, and the
// source pane reads it alike; read first, before any, it keeps the order's code page 932.
TEST(SourceEncoding, AutoGivesAFileTheDetectorIsUnsureAboutTheProjectsEncoding)
{
    if (!CharsetDetector::Available())
        GTEST_SKIP() << "built without uchardet";
    const struct {
        const char *name;
        bool shortFileFirst;
        const char *comment; // as the short file is read
        bool noted;          // named with GBK among the notes
    } cases[] = {
        {"after the project's files", false, "' 中", true},
        {"before any", true, "' ﾖﾐ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempProject project;
        QString vbp = "Type=Exe\n";
        if (c.shortFileFirst)
            vbp += "Module=modX; x.bas\n";
        for (int i = 1; i <= 3; ++i) {
            vbp += QStringLiteral("Module=mod%1; g%1.bas\n").arg(i);
            project.Write(
                QStringLiteral("g%1.bas").arg(i),
                QStringLiteral("Public Sub 显示%1()\n    ' 在线用户窗口：文件没有找到，请重新选择\nEnd Sub\n").arg(i),
                "GBK");
        }
        if (!c.shortFileFirst)
            vbp += "Module=modX; x.bas\n";
        project.Write("p.vbp", vbp);
        const QString x =
            project.Write("x.bas", "Attribute VB_Name = \"modX\"\nPublic Sub Foo()\n    ' 中\nEnd Sub\n", "GBK");
        const LoadedProject loaded = project.Load("p.vbp", WithEncoding(TextCodec::kAutoEncoding));
        ASSERT_TRUE(loaded.loaded);
        EXPECT_EQ(SourceExcerpt::Of(loaded, loaded.tree.Find(u"modX.Foo")).lines.value(1).trimmed(),
                  QString::fromUtf8(c.comment));
        const QString note = QDir::toNativeSeparators(x) + ": 文字コード GBK として読みました";
        EXPECT_EQ(ProblemsOf(loaded).contains(note), c.noted);
        // What the load says of encodings is a note, not a problem.
        for (const Problem &problem : loaded.problems)
            EXPECT_EQ(problem.note, problem.message.contains("として読みました")) << problem.ToString().toStdString();
    }
}
