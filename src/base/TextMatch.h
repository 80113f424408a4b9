#pragma once

#include <QString>
#include <QStringView>

// How the find field compares texts: both sides in NFKC form and case-folded, so that half-width
// and full-width forms ("ｶﾝﾘ" and "カンリ", "ＡＢＣ" and "ABC") and letter case ("init" and
// "Init") do not count.
class TextMatch final {
public:
    // The text as it is compared.
    static QString Fold(QStringView text);

    explicit TextMatch(QStringView query) : mFolded(Fold(query)) {}
    bool IsEmpty() const { return mFolded.isEmpty(); }
    // Whether the text holds the query.
    bool Matches(QStringView text) const { return Fold(text).contains(mFolded); }
    // The same for a text folded already.
    bool MatchesFolded(QStringView folded) const { return folded.contains(mFolded); }

private:
    QString mFolded;
};
