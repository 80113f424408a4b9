// The index from keys to entries that the tree and the procedure list share.

#include "base/KeyIndex.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

TEST(KeyIndex, FindsEveryKeyFiledAcrossGrowthRefusesASecondAndFindsNoOther)
{
    std::vector<QString> keys;
    KeyIndex index;
    const auto keyOf = [&keys](std::int32_t entry) { return QStringView(keys[static_cast<std::size_t>(entry)]); };
    EXPECT_EQ(index.Find(u"absent", keyOf), KeyIndex::kNone);
    // Keys that differ only in a number or their length, enough of them for the table to grow
    // several times.
    for (int i = 0; i < 5000; ++i) {
        const QString key = QStringLiteral("Module1.Proc") + QString::number(i) + QString(i % 3, u'_');
        const auto entry = static_cast<std::int32_t>(keys.size());
        keys.push_back(key);
        ASSERT_TRUE(index.Insert(key, entry, keyOf)) << qPrintable(key);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(index.Find(keys[i], keyOf), static_cast<std::int32_t>(i)) << qPrintable(keys[i]);
    // A present key is refused, whatever entry it is offered for.
    EXPECT_FALSE(index.Insert(keys[42], 99999, keyOf));
    EXPECT_EQ(index.Find(keys[42], keyOf), 42);
    for (const QString absent : {QStringLiteral("Module1.Proc"), QStringLiteral("Module1.Proc5000"),
                                 QStringLiteral("module1.proc1"), QStringLiteral("Module1.Proc1__"), QString()})
        EXPECT_EQ(index.Find(absent, keyOf), KeyIndex::kNone) << qPrintable(absent);
    index.Clear();
    EXPECT_EQ(index.Find(keys[0], keyOf), KeyIndex::kNone);
}
