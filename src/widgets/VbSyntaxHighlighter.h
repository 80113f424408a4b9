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

protected:
    void highlightBlock(const QString &text) override;

private:
    QRegularExpression mKeyword;
    QTextCharFormat mKeywordFormat;
    QTextCharFormat mStringFormat;
    QTextCharFormat mCommentFormat;
};
