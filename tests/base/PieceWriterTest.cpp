// The writer that hands lines on in pieces: every character arrives once and in order, each piece
// ends at a line's end, and a line longer than a piece arrives whole.

#include "base/PieceWriter.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

TEST(PieceWriter, HandsOnEveryLineWholeInPiecesThatEndAtLineEnds)
{
    struct Case {
        const char *what;
        std::vector<qsizetype> lineLengths;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"one empty line", {0}},
        {"short lines over several pieces", std::vector<qsizetype>(9000, 20)},
        {"a line longer than a piece between short ones", {5, kOutputPieceSize * 3 + 17, 5}},
        {"lines that fill a piece exactly", {kOutputPieceSize - 1, kOutputPieceSize - 1, 1}},
    };
    for (const Case &c : cases) {
        std::vector<QString> pieces;
        const std::function<void(QStringView)> write = [&pieces](QStringView piece) {
            pieces.push_back(piece.toString());
        };
        PieceWriter out(write);
        QString expected;
        int number = 0;
        for (const qsizetype length : c.lineLengths) {
            const QString line(length, QChar(u'a' + number % 26));
            out.AppendNumber(number - 3); // negative numbers too
            out.Append(u'\t');
            out.Append(line);
            out.EndLine();
            expected += QString::number(number - 3) + u'\t' + line + u'\n';
            ++number;
        }
        out.Flush();
        QString joined;
        for (const QString &piece : pieces) {
            EXPECT_FALSE(piece.isEmpty()) << c.what;
            EXPECT_TRUE(piece.endsWith(u'\n')) << c.what;
            joined += piece;
        }
        EXPECT_EQ(joined, expected) << c.what;
        if (expected.size() > 2 * kOutputPieceSize)
            EXPECT_GT(pieces.size(), 1u) << c.what;
    }
}
