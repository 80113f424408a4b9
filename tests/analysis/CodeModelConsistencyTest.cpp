// Calls and references are worked out from one code model, so they cannot disagree: on the bundled
// samples, the shared corpus and generated projects, every call A -> B has a place naming B inside
// A, and every place inside A that names a listed procedure B is a call A -> B (unless it only
// takes B's address).

#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "support/Corpus.h"
#include "support/SyntheticProject.h"
#include "support/TempProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The listed procedure whose lines hold a place: the last procedure declared at or before it in the
// same member (its body runs at most up to the next), or -1 when that is a property, which is no
// listed caller.
struct Spans {
    std::map<std::pair<QString, int>, int> byStart; // (member key, first line from 0) -> procedure

    explicit Spans(const LoadedProject &project)
    {
        const ProjectTree &tree = project.tree;
        for (NodeIndex node = 0; node < tree.Count(); ++node) {
            const ImageKey image = tree.Image(node);
            if (tree.IsCallNode(node) || (image != ImageKey::Sub && image != ImageKey::Function &&
                                          image != ImageKey::Property && image != ImageKey::Event))
                continue;
            const int line = project.sources.lines.Of(node);
            if (line > 0)
                byStart.emplace(std::make_pair(tree.Key(tree.Parent(node)), line - 1),
                                project.procedures.IndexOf(tree.Key(node)));
        }
    }
    int Holding(const QString &member, int line) const
    {
        auto found = byStart.upper_bound({member, line});
        if (found == byStart.begin())
            return -1;
        --found;
        return found->first.first == member ? found->second : -1;
    }
};

// Checks the agreement on the project at path; adds the keys of every procedure called to called.
void CheckAgreement(const QString &path, QSet<QString> &called)
{
    SCOPED_TRACE(path.toStdString());
    const LoadedProject project = LoadProject(path, TempProject::CodeWithReferences());
    ASSERT_TRUE(project.loaded);
    const ProcedureList &procedures = project.procedures;
    const References &references = project.references;
    const Spans spans(project);
    const QDir folder = QFileInfo(project.path).absoluteDir();
    std::map<QString, QStringList> lines; // by member file, read when a place needs it
    const auto lineOf = [&](std::int32_t member, std::int32_t line) -> QString {
        const QString file = references.MemberAt(member).file;
        auto found = lines.find(file);
        if (found == lines.end()) {
            QFile text(folder.filePath(file));
            QStringList split;
            if (text.open(QIODevice::ReadOnly))
                split = TextCodec::SplitLines(TextCodec::Decode(text.readAll(), project.sources.encoding));
            found = lines.emplace(file, split).first;
        }
        return line < found->second.size() ? found->second.at(line) : QString();
    };
    const auto memberKeyOf = [&](const ReferencePlace &place) {
        return project.tree.Key(references.MemberAt(place.member).node);
    };

    for (int a = 0; a < procedures.Count(); ++a) {
        project.xref.Relation().ForEachCallee(a, [&](int b) {
            called.insert(procedures.At(b).key);
            const NodeIndex node = procedures.At(b).node;
            bool placed = false;
            for (const ReferencePlace &place : references.Of(node))
                placed = placed || spans.Holding(memberKeyOf(place), place.line) == a;
            EXPECT_TRUE(placed) << "no place of " << procedures.At(b).key.toStdString() << " in "
                                << procedures.At(a).key.toStdString();
        });
    }
    for (int b = 0; b < procedures.Count(); ++b) {
        for (const ReferencePlace &place : references.Of(procedures.At(b).node)) {
            const int a = spans.Holding(memberKeyOf(place), place.line);
            if (a < 0 || a == b)
                continue;
            const QString before = lineOf(place.member, place.line).left(place.column).trimmed();
            if (before.endsWith(QLatin1StringView("AddressOf"), Qt::CaseInsensitive))
                continue;
            bool called = false;
            project.xref.Relation().ForEachCallee(a, [&](int p) { called = called || p == b; });
            EXPECT_TRUE(called) << procedures.At(a).key.toStdString() << " names " << procedures.At(b).key.toStdString()
                                << " at line " << place.line + 1 << " without a call";
        }
    }
}

} // namespace

TEST(CodeModelConsistency, EveryCallHasItsPlaceAndEveryPlaceItsCall)
{
    QStringList projects = QDir(QStringLiteral(KESTRUNE_SAMPLES_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList paths;
    for (const QString &sample : projects) {
        for (const QFileInfo &file :
             QDir(QStringLiteral(KESTRUNE_SAMPLES_DIR "/") + sample).entryInfoList({"*.vbp", "*.vbg"}))
            paths << file.absoluteFilePath();
    }
    paths << CorpusProjects() << CorpusGroups();
    QTemporaryDir generated;
    QStringList wired;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        paths << SyntheticProject::Tricky(seed).WriteTo(generated.path() + QStringLiteral("/tricky%1").arg(seed));
        wired << SyntheticProject::Wired(seed).WriteTo(generated.path() + QStringLiteral("/wired%1").arg(seed));
    }
    QSet<QString> called;
    for (const QString &path : paths)
        CheckAgreement(path, called);
    // The wired groups hold every wiring: the agreement was checked on each.
    called.clear();
    for (const QString &path : wired)
        CheckAgreement(path, called);
    for (const char *key : {"Lib:clsItems.Item/Get", "Lib:clsItems.NewEnum", "Lib:clsItem.Value/Get",
                            "Lib:Globals.MakeItems", "Lib:Globals.Shout", "Lib:IShape.Draw", "Lib:clsItem.Touch"})
        EXPECT_TRUE(called.contains(QString::fromUtf8(key))) << key << " is called in no wired group";
}
