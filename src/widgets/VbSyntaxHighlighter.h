#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours Visual Basic source: key words, string literals and comments (from an apostrophe outside
// a string, or a "Rem" statement, to the end of the line).
class VbSyntaxHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit VbSyntaxHighlighter(QTextDocument *document);

    // A long text is coloured as it comes into sight rather than all at once: with onDemand, set
    // before the text, only the blocks named by ColourBlocks get their colours.
    void SetColourOnDemand(bool onDemand);
    // Colours the blocks first to last (numbers from 0) that are not coloured yet.
    void ColourBlocks(int first, int last);

protected:
    void highlightBlock(const QString &text) override;

private:
    bool mOnDemand = false;
    bool mColouring = false;
    std::vector<bool> mColoured;
    QRegularExpression mKeyword;
    QTextCharFormat mKeywordFormat;
    QTextCharFormat mStringFormat;
    QTextCharFormat mCommentFormat;
};
