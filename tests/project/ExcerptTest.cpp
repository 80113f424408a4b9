#include "project/Excerpt.h"

#include <gtest/gtest.h>

TEST(PathExcerpt, CutsAPathInItsFoldersNeverInItsName)
{
    const QString folders = QStringLiteral("C:\\") + QStringLiteral("folder\\").repeated(12);
    struct Case {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        // Short enough: as it is, blanks around it dropped.
        {QStringLiteral(" C:\\src\\modA.bas "), QStringLiteral("C:\\src\\modA.bas")},
        // Long: the folders' start, "…", the separator and the whole name, 80 characters in all.
        {folders + QStringLiteral("modGone.bas"), folders.first(80 - 1 - 12) + QStringLiteral("…\\modGone.bas")},
        {QStringLiteral("/home/") + QStringLiteral("folder/").repeated(12) + QStringLiteral("名前.cls"),
         (QStringLiteral("/home/") + QStringLiteral("folder/").repeated(12)).first(80 - 1 - 7) +
             QStringLiteral("…/名前.cls")},
        // A name longer than the bound keeps its end.
        {QStringLiteral("C:\\") + QStringLiteral("n").repeated(100) + QStringLiteral(".bas"),
         QStringLiteral("…") + QStringLiteral("n").repeated(76) + QStringLiteral(".bas")},
    };
    for (const Case &c : cases) {
        const QString cut = PathExcerpt(c.path);
        EXPECT_EQ(cut.toStdString(), c.expected.toStdString());
        EXPECT_LE(cut.size(), 81);
    }
}
