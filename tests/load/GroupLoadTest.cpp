// Loading a project group: its projects in order, keys unique across the group, calls across
// projects only where a reference and the callee's project allow them.

#include "base/PathTools.h"
#include "load/ProjectLoad.h"
#include "support/SampleGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QSet>

namespace {

// Start from TempProject::NoCallTrees and switch on at most one tree mode. Call sets only
// switches.Call, Rev sets only switches.Rev, and None clears both.
LoadOptions WithTrees(ViewSwitches::TreeMode mode)
{
    LoadOptions options = TempProject::NoCallTrees();
    options.switches.Call = mode == ViewSwitches::TreeMode::Call;
    options.switches.Rev = mode == ViewSwitches::TreeMode::Rev;
    return options;
}

// The keys of the nodes directly below the node with the given key.
QStringList ChildKeys(const ProjectTree &tree, const QString &key)
{
    QStringList keys;
    const NodeIndex node = tree.Find(key);
    // A missing node gives a marker entry that names the key, not an empty list. A joined
    // comparison can then tell a missing node from a node with no children, which joins to "".
    if (node == kNoNode)
        return {"(no node " + key + ")"};
    // Children come in tree order, so a joined comparison checks their order as well as the keys.
    for (const NodeIndex child : tree.Children(node))
        keys << tree.OwnKey(child).toString();
    return keys;
}

} // namespace

TEST(GroupLoad, EachProjectIsATopLevelNodeAndAMissingOneIsAProblem)
{
    TempProject folder;
    const LoadedProject group = folder.Load(WriteSampleGroup(folder));
    ASSERT_TRUE(group.loaded);
    EXPECT_TRUE(group.group);
    const ProjectTree &tree = group.tree;
    QStringList roots;
    for (const NodeIndex root : tree.Roots())
        roots << tree.Key(root) + "|" + tree.Text(root);
    // Each root's key is the project prefix plus the file name, and its text is the file name. The
    // group names a fifth project, Gone.vbp, which gets no root and is reported as a problem
    // below.
    EXPECT_EQ(roots.join(' ').toStdString(), "App:App.vbp|App.vbp Lib:Lib.vbp|Lib.vbp Ctl:Ctl.vbp|Ctl.vbp "
                                             "Other:Other.vbp|Other.vbp");
    ASSERT_EQ(group.projects.size(), 4u);
    EXPECT_TRUE(group.projects[0].startup);
    EXPECT_FALSE(group.projects[1].startup);
    // A project part records its own top-level node, so parts and roots line up by index.
    EXPECT_EQ(group.projects[1].root, tree.Roots()[1]);
    EXPECT_EQ(ChildKeys(tree, "Lib:Lib.vbp").join(' ').toStdString(), "Lib:Info Lib:Object Lib:Reference Lib:File");

    ASSERT_EQ(group.problems.size(), 1);
    EXPECT_EQ(group.problems[0].file, folder.Path("Group1.vbg"));
    // The problem points at the group file and at the line there that names the missing project.
    EXPECT_EQ(group.problems[0].line, 6);
    EXPECT_TRUE(group.problems[0].message.contains("Gone.vbp")) << group.problems[0].message.toStdString();
}

TEST(GroupLoad, KeysAreUniqueAcrossTheGroupAndNameTheirProject)
{
    TempProject folder;
    const LoadedProject group = folder.Load(WriteSampleGroup(folder), WithTrees(ViewSwitches::TreeMode::Call));
    const ProjectTree &tree = group.tree;
    QSet<QString> keys;
    // Node indexes run from 0 to Count() - 1, so every node is checked, including the call nodes
    // the Call mode adds.
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        const QString key = tree.Key(node);
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }
    // App and Lib both have a module Common with Shared, and only the project prefix keeps the two
    // keys apart.
    EXPECT_NE(tree.Find(u"App:Common.Shared"), kNoNode);
    EXPECT_NE(tree.Find(u"Lib:Common.Shared"), kNoNode);
    for (const ProcedureItem &item : group.procedures.Items()) {
        EXPECT_EQ(tree.Key(item.node), item.key);
        // item.project indexes group.projects, so each procedure's key and member must carry its
        // own project's prefix.
        const ProjectPart &part = group.projects[static_cast<std::size_t>(item.project)];
        EXPECT_TRUE(item.key.startsWith(part.keyPrefix)) << item.key.toStdString();
        EXPECT_TRUE(item.member.startsWith(part.keyPrefix)) << item.member.toStdString();
    }
}

TEST(GroupLoad, CallsCrossIntoReferencedComponentsOnly)
{
    TempProject folder;
    const QString path = WriteSampleGroup(folder);
    const LoadedProject calls = folder.Load(path, WithTrees(ViewSwitches::TreeMode::Call));
    // Compute of the referenced DLL's class and Refresh2 of the referenced control; not the
    // private Hidden, not Helper of a module, not Remote of the DLL App does not reference, and
    // Shared of App's own module, not the DLL's.
    EXPECT_EQ(ChildKeys(calls.tree, "App:Main.Main").join(' ').toStdString(),
              "App:Common.Shared Lib:LibClass.Compute Ctl:Gauge.Refresh2");
    // Found by the bare name, so shown with the member.
    EXPECT_TRUE(calls.tree.ShowsMember(calls.tree.Children(calls.tree.Find(u"App:Main.Main"))[1]));

    // In Rev mode a procedure's children are its callers, so Compute's only child is App's Main.
    // Hidden and Remote join to "", not to the marker text, so those nodes exist but have no
    // callers.
    const LoadedProject callers = folder.Load(path, WithTrees(ViewSwitches::TreeMode::Rev));
    EXPECT_EQ(ChildKeys(callers.tree, "Lib:LibClass.Compute").join(' ').toStdString(), "App:Main.Main");
    EXPECT_EQ(ChildKeys(callers.tree, "Lib:LibClass.Hidden").join(' ').toStdString(), "");
    EXPECT_EQ(ChildKeys(callers.tree, "Other:Far.Remote").join(' ').toStdString(), "");

    // Maps a key to its procedure index and returns that procedure's caller count with its state
    // text. The expectations pair an empty text with a called procedure and the other text with
    // zero callers.
    const auto stateOf = [&](const QString &key) {
        const int p = callers.procedures.IndexOf(key);
        return std::make_pair(callers.xref.CallerCount(p), CrossReference::StateText(callers.xref.State(p)));
    };
    EXPECT_EQ(stateOf("Lib:LibClass.Compute"), std::make_pair(1, QString()));
    EXPECT_EQ(stateOf("Lib:LibClass.Hidden"), std::make_pair(0, QStringLiteral("未使用")));
    // Helper sits in a Lib module, which App's calls do not reach, so it keeps zero callers.
    EXPECT_EQ(stateOf("Lib:Common.Helper"), std::make_pair(0, QStringLiteral("未使用")));
    // Shared's one caller is App's Main, because Main's call binds to App's own Common rather than
    // Lib's.
    EXPECT_EQ(stateOf("App:Common.Shared"), std::make_pair(1, QString()));
}

TEST(GroupLoad, AGroupThatCannotBeReadLoadsNothingAndSaysWhy)
{
    TempProject folder;
    // The byte arrays are built with explicit sizes (13 and 29) so they keep their embedded NULs.
    // Building them from the literal alone would stop at the first NUL.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"no VBGROUP line", "Project=A.vbp\r\n", "VBGROUP"},
        {"every project missing", "VBGROUP 5.0\r\nProject=A.vbp\r\n", "A.vbp"},
        {"binary", QByteArray("VBGROUP\0\0\0\0\0\0", 13), "テキストではありません"},
        {"a NUL in it", QByteArray("VBGROUP 5.0\r\nProject=A.vbp\0\r\n", 29),
         "VBプロジェクトグループファイルではありません (テキストではありません)"},
    };
    // Each case overwrites Bad.vbg before loading it, so each load reads only that case's bytes.
    for (const auto &c : cases) {
        folder.WriteBytes("Bad.vbg", c.bytes);
        const LoadedProject group = folder.Load("Bad.vbg");
        EXPECT_FALSE(group.loaded) << c.what;
        // Only the last problem's message is checked against the expected text.
        ASSERT_FALSE(group.problems.isEmpty()) << c.what;
        EXPECT_TRUE(group.problems.back().message.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << group.problems.back().message.toStdString();
    }
}

TEST(GroupLoad, ProgressRunsOverTheWholeGroupAndAStopEndsIt)
{
    TempProject folder;
    const QString path = WriteSampleGroup(folder);
    // The project files' lines: App 6, Lib 4, Ctl 3, Other 3.
    const std::int64_t allLines = 16;
    std::vector<std::int64_t> seen;
    LoadOptions options = TempProject::NoCallTrees();
    options.progress = [&](const LoadProgress &progress) {
        if (progress.phase == LoadProgress::Phase::Reading) {
            EXPECT_EQ(progress.count, allLines);
            // Indexes go 1 to 16 across all four projects without restarting, which the loop below
            // checks one by one.
            seen.push_back(progress.index);
        }
    };
    const LoadedProject whole = folder.Load(path, options);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(allLines));
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<std::int64_t>(i) + 1);

    // A stop while Lib's lines are read: what was made so far is kept, and no later project is read.
    std::atomic<bool> stop = false;
    options.stop = &stop;
    options.progress = [&](const LoadProgress &progress) {
        // App's lines are indexes 1 to 6 and Lib's are 7 to 10, so index 8 raises the stop while
        // the second project is being read.
        if (progress.phase == LoadProgress::Phase::Reading && progress.index == 8)
            stop = true;
    };
    const LoadedProject stopped = folder.Load(path, options);
    EXPECT_TRUE(stopped.loaded);
    EXPECT_TRUE(stopped.cancelled);
    // Two roots means App and Lib were both kept and Ctl and Other were never read.
    EXPECT_EQ(stopped.tree.Roots().size(), 2u);
    EXPECT_NE(stopped.tree.Find(u"App:Main.Main"), kNoNode);
    EXPECT_EQ(stopped.tree.Find(u"Ctl:Ctl.vbp"), kNoNode);
    EXPECT_FALSE(stopped.tree.HasTags());
}

TEST(GroupLoad, ALoadCanTakeTheFilesAnEarlierLoadReadInsteadOfTheDisk)
{
    TempProject folder;
    const QString group = WriteSampleGroup(folder);
    LoadOptions keep = WithTrees(ViewSwitches::TreeMode::None);
    // With keepFiles the load hands back the files it read in first.files, which a later load can
    // take through reuse.
    keep.keepFiles = true;
    const LoadedProject first = folder.Load(group, keep);
    ASSERT_TRUE(first.files);
    const QString before = FormatProcedureLines(first.procedures);

    // The disk changes: the group's application and one of its modules.
    folder.Write("App/App.vbp", "Type=Exe\nModule=Main; Main.bas\nName=\"App\"\n");
    folder.Write("App/Main.bas", "Attribute VB_Name = \"Main\"\nSub Changed()\nEnd Sub\n");

    LoadOptions reuse = keep;
    reuse.reuse = first.files;
    // The reuse load also switches to Code call reading. Its procedures still match the first
    // load's, so the changed App.vbp and Main.bas on disk were not read.
    reuse.switches.calls = CallReading::Code;
    const LoadedProject again = folder.Load(group, reuse);
    EXPECT_EQ(FormatProcedureLines(again.procedures), before);
    EXPECT_EQ(again.problems.size(), first.problems.size());

    // Files read in another encoding are read again.
    reuse.encoding = "utf-8";
    const LoadedProject otherEncoding = folder.Load(group, reuse);
    EXPECT_NE(FormatProcedureLines(otherEncoding.procedures), before);
    EXPECT_TRUE(FormatProcedureLines(otherEncoding.procedures).contains("Changed"));
}

TEST(GroupLoad, EachProjectLineThatNamesNoProjectFileSaysWhatItNames)
{
    TempProject folder;
    folder.Write("App.vbp", "Type=Exe\nName=\"App\"\n");
    QDir(folder.Folder()).mkdir("Folder.vbp");
    // A 1 << 20 (1,048,576) character name and 350,000 climbs of "..\" (1,050,000 characters) make
    // paths far too long to quote whole.
    const QString megabyte(1 << 20, u'd');
    const QString climbs = QStringLiteral("..\\").repeated(350000);
    // The root of the folder's drive, with native separators. Climbing 350,000 levels ends there,
    // so the message names root plus Gone.vbp.
    const QString root = QDir::toNativeSeparators(PathTools::DriveOf(folder.Folder()) + u'/');
    const struct {
        QString written;
        const char *says;
        QString endsWith;
    } cases[] = {
        {"App.vbp", "", ""},
        {"Gone.vbp", "プロジェクトファイルがありません", "Gone.vbp"},
        // A path too long to quote whole keeps its file's name, or that name's end.
        {megabyte + ".vbp", "プロジェクトファイルがありません", "ddd.vbp"},
        {climbs + "Gone.vbp", "プロジェクトファイルがありません", ": " + root + "Gone.vbp"},
        {"Folder.vbp", "プロジェクトファイルがフォルダーです", "Folder.vbp"},
#ifdef Q_OS_UNIX
        {"/dev/null", "プロジェクトファイルが通常のファイルではありません", ": /dev/null"},
        {climbs + "dev\\null", "プロジェクトファイルが通常のファイルではありません", ": /dev/null"},
#endif
    };
    QString lines = "VBGROUP 5.0\n";
    for (const auto &c : cases)
        lines += "Project=" + c.written + "\n";
    folder.Write("Group.vbg", lines);
    const LoadedProject group = folder.Load("Group.vbg");
    ASSERT_TRUE(group.loaded);
    QHash<int, QString> byLine;
    for (const Problem &problem : group.problems) {
        // Every problem stays under the group path's length plus 200 characters, so neither long
        // path is quoted whole.
        EXPECT_LT(problem.ToString().size(), folder.Path("Group.vbg").size() + 200)
            << problem.ToString().left(300).toStdString();
        byLine.insert(problem.line, problem.message);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const QString message = byLine.value(int(i) + 2);
        // An empty says marks a readable project, whose line must have no problem.
        if (*c.says == '\0') {
            EXPECT_TRUE(message.isEmpty()) << i << ": " << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << i << ": " << message.left(300).toStdString();
        EXPECT_TRUE(message.endsWith(c.endsWith)) << i << ": " << message.left(300).toStdString();
    }
}

// A Friend procedure is visible inside its own project only: no client calls it, and it serves no
// client, so nothing outside makes it used.
TEST(GroupLoad, AFriendStaysInsideItsProject)
{
    TempProject folder;
    folder.Write("g.vbg", "VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Lib\\Lib.vbp\n");
    folder.Write("Lib/Lib.vbp", "Type=OleDll\nName=\"Lib\"\nClass=Svc; Svc.cls\n");
    folder.Write("Lib/Svc.cls", "Attribute VB_Name = \"Svc\"\n"
                                "Public Sub Serve()\n    Inside\nEnd Sub\n"
                                "Friend Sub Inside()\nEnd Sub\n"
                                "Friend Sub Lonely()\nEnd Sub\n");
    folder.Write("App/App.vbp",
                 "Type=Exe\nName=\"App\"\nReference=*\\A..\\Lib\\Lib.vbp\nModule=modMain; modMain.bas\n");
    folder.Write("App/modMain.bas", "Attribute VB_Name = \"modMain\"\n"
                                    "Sub Main()\n    Dim s As New Lib.Svc\n    s.Serve: s.Lonely: Lonely\nEnd Sub\n");
    // Text and Code call reading must give the same table.
    for (const CallReading reading : {CallReading::Text, CallReading::Code}) {
        LoadOptions options = TempProject::NoCallTrees();
        options.switches.calls = reading;
        const LoadedProject group = folder.Load("g.vbg", options);
        ASSERT_TRUE(group.loaded);
        // By the rows, the first count is callers and the second is callees. Serve has Main as its
        // caller and Inside as its callee. Main's s.Lonely and bare Lonely calls count for
        // nothing, which leaves Lonely with no caller and marked unused.
        EXPECT_EQ(FormatCrossReferenceLines(group.procedures, group.xref, false), "App:modMain.Main\t0\t1\t\n"
                                                                                  "Lib:Svc.Serve\t1\t1\t\n"
                                                                                  "Lib:Svc.Inside\t1\t0\t\n"
                                                                                  "Lib:Svc.Lonely\t0\t0\t未使用\n")
            << (reading == CallReading::Code ? "code" : "text");
    }
}
