// The statements and tokens of VB code: names beyond ASCII, brackets, labels and numbers, and
// statements of hostile length.

#include "vb/Tokens.h"
#include "base/SourceText.h"

#include <gtest/gtest.h>

namespace {

// Each statement of the text as its tokens' texts joined by "|".
QStringList Statements(const QString &text)
{
    const SourceText source(text);
    VbStatementReader reader(source, 0, source.LineCount());
    Statement statement;
    QStringList statements;
    while (reader.Next(statement)) {
        QStringList tokens;
        for (const Token &token : statement.tokens)
            tokens << token.text.toString();
        statements << tokens.join(u'|');
    }
    return statements;
}

} // namespace

TEST(Tokens, SplitStatementsAsVbReadsThem)
{
    const struct {
        const char *text;
        QStringList statements;
    } cases[] = {
        // Any character beyond ASCII belongs to a name; a full-width blank does not.
        {"Call DLine○(X1, 円D)", {"Call|DLine○|(|X1|,|円D|)"}},
        {"x = int∑　+ 1", {"x|=|int∑|+|1"}},
        // A type character ends a name; "a!b" is a member.
        {"s$ = a!b", {"s|=|a|!|b"}},
        // A bracketed name, and a "[" without its "]".
        {"[my name] = [[[x", {"my name|=|[|[|[|x"}},
        // Statements split at ":" but not at ":="; a label stands alone.
        {"Again: Foo a:=1: Bar", {"Again", "Foo|a|:=|1", "Bar"}},
        // Continued lines, a comment that goes on, conditional compilation left out.
        {"x = _\n  1 ' a _\n  comment\n#If A Then\ny = 2\n#End If", {"x|=|1", "y|=|2"}},
        {"50010  Dim reg As clsRegistry", {"50010|Dim|reg|As|clsRegistry"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Statements(QString::fromUtf8(c.text)), c.statements) << c.text;
}

TEST(Tokens, AStatementOfMillionsOfTokensIsReadInBoundedPieces)
{
    const int count = static_cast<int>(VbStatementReader::kMostTokens) * 3 + 5;
    const SourceText source(QStringLiteral("x = ") + QStringLiteral("+").repeated(count) + QStringLiteral(" y"));
    VbStatementReader reader(source, 0, source.LineCount());
    Statement statement;
    std::size_t tokens = 0;
    int statements = 0;
    QString last;
    while (reader.Next(statement)) {
        EXPECT_LE(statement.tokens.size(), VbStatementReader::kMostTokens);
        tokens += statement.tokens.size();
        ++statements;
        last = statement.tokens.back().text.toString();
    }
    EXPECT_EQ(tokens, static_cast<std::size_t>(count) + 3); // nothing lost at the cuts
    EXPECT_EQ(statements, 4);
    EXPECT_EQ(last, QStringLiteral("y"));
}
