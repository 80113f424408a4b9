/*
 * Turns project-file settings into info-item text. A table pairs each labelled setting's
 * upper-case name with a label that the value follows. The COMPATIBLEMODE and AUTOINCREMENTVER
 * values are read as numbers and mapped to fixed texts. IsProjectPropertyKey accepts exactly the
 * names FormatProjectProperty can show.
 */
#include "project/ProjectProperties.h"

#include <array>
#include <cmath>

namespace {

struct LabelledSetting {
    const char16_t *name;
    const char16_t *label;
};

// Settings shown with a label, in the order they are tested; every label ends in one blank.
constexpr std::array<LabelledSetting, 16> kLabelled = {{
    {u"TYPE", u"種類 "},
    {u"STARTUP", u"スタートアップの設定 "},
    {u"TITLE", u"タイトル "},
    {u"COMMAND32", u"コマンドライン引数 "},
    {u"PROJECT2", u"プロジェクト名 "},
    {u"DESCRIPTION", u"プロジェクトの説明 "},
    {u"MAJORVER", u"メジャーバージョン "},
    {u"MINORVER", u"マイナーバージョン "},
    {u"REVISIONVER", u"レビジョン "},
    {u"VERSIONCOMMENTS", u"コメント "},
    {u"VERSIONCOMPANYNAME", u"会社名 "},
    {u"VERSIONFILEDESCRIPTION", u"ファイルの説明 "},
    {u"VERSIONLEGALCOPYRIGHT", u"著作権 "},
    {u"VERSIONLEGALTRADEMARKS", u"商標 "},
    {u"VERSIONPRODUCTNAME", u"製品名 "},
    {u"CONDCOMP", u"条件付きコンパイル引数 "},
}};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

double ReadLeadingNumber(const QString &text)
{
    // Blanks are removed everywhere, not just in front, so "1 2" reads as 12 and "& H1F" as
    // hexadecimal.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!IsBlank(c))
            s += c;
    }
    qsizetype i = 0;
    const qsizetype n = s.size();
    // &H and &O prefixes read hexadecimal and octal whole numbers.
    if (n >= 2 && s.at(0) == u'&' && (s.at(1).toUpper() == u'H' || s.at(1).toUpper() == u'O')) {
        const int base = s.at(1).toUpper() == u'H' ? 16 : 8;
        double value = 0;
        for (i = 2; i < n; ++i) {
            // A character beyond ASCII gets 99 so it never passes; ASCII letters read in base 36,
            // so after &H "F" gives 15 and "G" gives 16, which the base test rejects.
            const int digit = QChar(s.at(i)).toUpper().unicode() < 128 ? QString(s.at(i)).toInt(nullptr, 36) : 99;
            const bool isDigit = s.at(i).isLetterOrNumber() && digit < base;
            if (!isDigit)
                break;
            value = value * base + digit;
        }
        // Hex and octal results are whole and never negative: "&H10" gives 16, "&O17" gives 15,
        // "&Hxyz" gives 0.
        return value;
    }
    qsizetype end = 0;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128)
        ++i;
    if (i < n && s.at(i) == u'.') {
        ++i;
        while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128)
            ++i;
    }
    // "-", "." and "-." read as 0, while "5." and ".5" read normally.
    if (i == digitsStart || (i == digitsStart + 1 && s.at(digitsStart) == u'.'))
        return 0;
    end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < n && (s.at(j) == u'+' || s.at(j) == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && s.at(j).isDigit() && s.at(j).unicode() < 128)
            ++j;
        if (j > expStart) {
            QString number = s.left(j);
            number.replace(u'D', u'E').replace(u'd', u'e');
            return number.toDouble();
        }
    }
    return s.left(end).toDouble();
}

bool IsProjectPropertyKey(QStringView key)
{
    for (const LabelledSetting &setting : kLabelled) {
        if (key == QStringView(setting.name))
            return true;
    }
    return key == QLatin1StringView("COMPATIBLEMODE") || key == QLatin1StringView("AUTOINCREMENTVER");
}

QString FormatProjectProperty(const QString &name, const QString &value)
{
    // The setting names differ from one another, so the order of the tests does not matter.
    const QString upper = name.toUpper();
    for (const LabelledSetting &setting : kLabelled) {
        if (upper == QStringView(setting.name))
            return QString::fromUtf16(setting.label) + value;
    }
    if (upper == QLatin1String("COMPATIBLEMODE")) {
        // "2abc" still reads as 2; any other number falls through to the empty string, so the
        // setting gets no info item.
        const double mode = ReadLeadingNumber(value);
        if (mode == 0)
            return QStringLiteral("互換性なし");
        if (mode == 1)
            return QStringLiteral("プロジェクト互換");
        if (mode == 2)
            return QStringLiteral("バイナリ互換");
    } else if (upper == QLatin1String("AUTOINCREMENTVER")) {
        const double increment = ReadLeadingNumber(value);
        if (increment == 0)
            return QStringLiteral("自動インクリメントしない");
        if (increment == 1)
            return QStringLiteral("自動インクリメントする");
    }
    return QString();
}
