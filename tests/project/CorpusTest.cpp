// Real projects from public repositories, when the shared corpus is present beside the checkout.

#include "support/Corpus.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QSet>

#include <algorithm>

TEST(Corpus, EveryProjectLoadsAndKeepsTheTreeInvariants)
{
    // An empty list means the corpus is absent, and the test skips rather than fails.
    const QStringList projects = CorpusProjects();
    if (projects.isEmpty())
        GTEST_SKIP() << "no corpus at " << KESTRUNE_CORPUS_DIR;
    for (const QString &path : projects) {
        // Each project is loaded twice, without and with call trees, and both trees must keep the
        // same rules, with maxNodes at 200000.
        for (const bool callTrees : {false, true}) {
            LoadOptions options;
            options.switches.Call = callTrees;
            options.maxNodes = 200000;
            const LoadedProject loaded = LoadProject(path, options);
            ASSERT_TRUE(loaded.loaded) << path.toStdString();
            const ProjectTree &tree = loaded.tree;
            EXPECT_GT(tree.ChildCount(tree.Find(u"File")), 0) << path.toStdString();
            // Keys must be unique across all nodes: each is checked against those seen before it,
            // then added.
            QSet<QString> keys;
            for (NodeIndex i = 0; i < tree.Count(); ++i) {
                EXPECT_TRUE(tree.Checked(i));
                const QString key = tree.Key(i);
                EXPECT_FALSE(keys.contains(key)) << key.toStdString();
                keys.insert(key);
            }
            EXPECT_FALSE(tree.HasTags());
            // Each procedure item's node must carry the item's own key, so the procedure list and
            // the tree agree.
            for (const ProcedureItem &item : loaded.procedures.Items())
                EXPECT_EQ(tree.Key(item.node), item.key);
        }
    }
}

TEST(Corpus, EveryGroupLoadsEachOfItsProjectsWithKeysUniqueAcrossThem)
{
    const QStringList groups = CorpusGroups();
    if (groups.isEmpty())
        GTEST_SKIP() << "no corpus groups at " << KESTRUNE_CORPUS_DIR;
    for (const QString &path : groups) {
        LoadOptions options;
        options.maxNodes = 200000;
        const LoadedProject loaded = LoadProject(path, options);
        ASSERT_TRUE(loaded.loaded) << path.toStdString();
        EXPECT_TRUE(loaded.group);
        // Every project the group lists is there, the startup project among them.
        EXPECT_EQ(loaded.projects.size(), loaded.tree.Roots().size()) << path.toStdString();
        EXPECT_GE(loaded.projects.size(), 2u) << path.toStdString();
        EXPECT_EQ(std::count_if(loaded.projects.begin(), loaded.projects.end(),
                                [](const ProjectPart &part) { return part.startup; }),
                  1);
        // No line of the group file names a project that could not be read.
        for (const Problem &problem : loaded.problems)
            EXPECT_FALSE(problem.file == loaded.path && problem.line > 0) << problem.ToString().toStdString();
        QSet<QString> keys;
        for (NodeIndex i = 0; i < loaded.tree.Count(); ++i) {
            const QString key = loaded.tree.Key(i);
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
        }
        // Procedure keys must begin with the key prefix of the project at the item's index, on top
        // of being unique across the whole group.
        for (const ProcedureItem &item : loaded.procedures.Items())
            EXPECT_TRUE(item.key.startsWith(loaded.projects[static_cast<std::size_t>(item.project)].keyPrefix));
    }
}

TEST(Corpus, MemberNamedInAnotherLetterCaseIsFound)
{
    // The project name is Japanese, and it lists a member in another letter case than the file on
    // disk; any problem at all fails the test.
    const QString path = QString(KESTRUNE_CORPUS_DIR) + "/sakege-tiny-jp/避けゲー.vbp";
    if (!QFile::exists(path))
        GTEST_SKIP() << "no corpus";
    const LoadedProject loaded = LoadProject(path, LoadOptions());
    for (const Problem &problem : loaded.problems)
        ADD_FAILURE() << problem.ToString().toStdString();
}
