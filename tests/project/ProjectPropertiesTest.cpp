/*
 * Checks, one table row at a time, the display text FormatProjectProperty gives for a setting name
 * and its value, and the number ReadLeadingNumber takes from the front of a text.
 */
#include "project/ProjectProperties.h"

#include <gtest/gtest.h>

TEST(FormatProjectProperty, GivesTheTextOfEverySetting)
{
    // Names match in any case ("Title" and "TITLE"). The mode settings read their value as a
    // number, so "2.0" and " 2 " count as 2, "1x" as 1, and "abc" or "" as 0. The values 3, 2.5
    // and -1 give empty text, as do names the formatter does not know.
    struct Case {
        const char *name;
        const char *value;
        const char *text;
    } cases[] = {
        {"TYPE", "Exe", "種類 Exe"},
        {"STARTUP", "frmMain", "スタートアップの設定 frmMain"},
        {"Title", "Demo", "タイトル Demo"},
        {"TITLE", "Demo", "タイトル Demo"},
        {"COMMAND32", "", "コマンドライン引数 "},
        {"PROJECT2", "X", "プロジェクト名 X"},
        {"DESCRIPTION", "説明", "プロジェクトの説明 説明"},
        {"MAJORVER", "1", "メジャーバージョン 1"},
        {"MINORVER", "2", "マイナーバージョン 2"},
        {"REVISIONVER", "3", "レビジョン 3"},
        {"VERSIONCOMMENTS", "c", "コメント c"},
        {"VERSIONCOMPANYNAME", "社", "会社名 社"},
        {"VERSIONFILEDESCRIPTION", "f", "ファイルの説明 f"},
        {"VERSIONLEGALCOPYRIGHT", "(c)", "著作権 (c)"},
        {"VERSIONLEGALTRADEMARKS", "tm", "商標 tm"},
        {"VERSIONPRODUCTNAME", "p", "製品名 p"},
        {"CONDCOMP", "DEBUG = 1", "条件付きコンパイル引数 DEBUG = 1"},
        {"COMPATIBLEMODE", "0", "互換性なし"},
        {"COMPATIBLEMODE", "1", "プロジェクト互換"},
        {"COMPATIBLEMODE", "2", "バイナリ互換"},
        {"COMPATIBLEMODE", "2.0", "バイナリ互換"},
        {"COMPATIBLEMODE", " 2 ", "バイナリ互換"},
        {"COMPATIBLEMODE", "3", ""},
        {"COMPATIBLEMODE", "2.5", ""},
        {"COMPATIBLEMODE", "abc", "互換性なし"},
        {"COMPATIBLEMODE", "", "互換性なし"},
        {"COMPATIBLEMODE", "1x", "プロジェクト互換"},
        {"AUTOINCREMENTVER", "0", "自動インクリメントしない"},
        {"AUTOINCREMENTVER", "1", "自動インクリメントする"},
        {"AUTOINCREMENTVER", "&H1", "自動インクリメントする"},
        {"AUTOINCREMENTVER", "-1", ""},
        {"NAME", "X", ""},
        {"EXENAME32", "x.exe", ""},
        {"ICONFORM", "frmMain", ""},
        {"FORM ", "frm.frm", ""},
    };
    // Each failure message names the failing name and value pair.
    for (const Case &c : cases)
        EXPECT_EQ(FormatProjectProperty(c.name, QString::fromUtf8(c.value)), QString::fromUtf8(c.text))
            << c.name << "=" << c.value;
}

TEST(ReadLeadingNumber, ReadsLikeVal)
{
    // The rows trace these rules: blanks inside the number are skipped (" 1 2 " gives 12), and
    // "&H" and "&O" read hex and octal. A dangling exponent stops before the "e", and a text with
    // no leading digit, or only a sign, gives 0.
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"12", 12},   {" 1 2 ", 12}, {"-3", -3}, {"1.5e1", 15}, {"2e", 2}, {"&HFF", 255},
        {"&O17", 15}, {".5", 0.5},   {"x1", 0},  {"", 0},       {"+", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
}
