#include "report/WebReport.h"
#include "report/HtmlText.h"

#include "Version.h"
#include "analysis/CrossReference.h"
#include "analysis/ProcedureList.h"
#include "project/ImageKey.h"
#include "report/ReportFacts.h"
#include "report/ReportFile.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// The page's parts, embedded at build time (src/report/web and the window's tree images).
QString Resource(const QString &name)
{
    QFile file(QStringLiteral(":/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// An SVG as a CSS url(): percent-encoded rather than base64, a third smaller.
QString SvgUrl(const QByteArray &svg)
{
    QString url = QStringLiteral("url(\"data:image/svg+xml,");
    for (const char byte : svg) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '%' || c == '#' || c == '<' || c == '>' || c == '\\' || c < 0x20 || c >= 0x7F)
            url += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        else
            url += QLatin1Char(static_cast<char>(c));
    }
    return url + QStringLiteral("\")");
}

// One CSS rule per tree image: .iA to .iZ in the order of ImageKey.
QString IconRules()
{
    QString rules;
    for (int image = 0; image < kImageKeyCount; ++image) {
        QFile file(QStringLiteral(":/web/icons/%1.svg").arg(ImageKeyName(static_cast<ImageKey>(image))));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        rules += QStringLiteral(".i%1{background-image:%2}\n")
                     .arg(QChar(u'A' + image))
                     .arg(SvgUrl(file.readAll().trimmed()));
    }
    return rules;
}

QChar ImageChar(ImageKey image)
{
    const int value = static_cast<int>(image);
    return value < kImageKeyCount ? QChar(u'A' + value) : QChar(u'.');
}

// The JSON text of the page's data, written piece by piece.
class JsonWriter final {
public:
    QString &Out() { return mOut; }
    JsonWriter &Raw(QStringView text)
    {
        mOut += text;
        return *this;
    }
    JsonWriter &String(QStringView text)
    {
        mOut += WebReport::JsonString(text);
        return *this;
    }
    JsonWriter &Number(std::int64_t value)
    {
        mOut += QString::number(value);
        return *this;
    }
    // "name": followed by a list of the values, each written by write(i).
    template <typename Write> void List(QStringView name, std::size_t count, Write &&write)
    {
        mOut += u'"';
        mOut += name;
        mOut += u"\":[";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                mOut += u',';
            write(i);
        }
        mOut += u"],\n";
    }

private:
    QString mOut;
};

// The ticked part of the tree and what the page needs to grow its call trees.
class PageData final {
public:
    PageData(const ReportSource &source, const ProcedureList &procedures, const CrossReference &xref)
        : mSource(source), mTree(*source.tree), mProcedures(procedures), mXref(xref)
    {
        mProcedureOfNode.assign(static_cast<std::size_t>(mTree.Count()), -1);
        for (int p = 0; p < procedures.Count(); ++p) {
            const NodeIndex node = procedures.At(p).node;
            if (mTree.IsValid(node) && !mTree.IsCallNode(node))
                mProcedureOfNode[static_cast<std::size_t>(node)] = p;
        }
        mMode = source.switches.Mode();
        CollectProjects();
        CollectLinks();
        CollectNodes();
        if (mMode != ViewSwitches::TreeMode::None) {
            FindDepthLimit();
            FindFrontier();
            FindUntickedCallNodes();
        }
    }

    QString Json() const;
    QString Title() const { return mTitle; }

private:
    struct Link {
        std::int32_t procedure;
        bool showMember;
    };
    struct Project {
        std::unique_ptr<ReportOutline> outline;
        ReportFacts facts;
    };

    // The budget cut the tree, and the load's links are there: the page grows every tree whole
    // from them, the budget cutting only what the other reports write.
    bool GrowsPastTheBudget() const { return mSource.links && mSource.cutAtNodes > 0 && !mSource.stopped; }
    int ProcedureOf(NodeIndex node) const
    {
        return mTree.IsValid(node) ? mProcedureOfNode[static_cast<std::size_t>(node)] : -1;
    }
    bool Included(NodeIndex node) const
    {
        for (const Project &project : mProjects) {
            if (project.outline->IsNodeIncluded(node))
                return true;
        }
        return false;
    }

    void CollectProjects();
    void CollectLinks();
    void CollectNodes();
    void FindDepthLimit();
    void FindFrontier();
    void FindUntickedCallNodes();
    // The procedure a call node's tree starts from and the rows from there down to the node.
    std::vector<std::int32_t> PathOf(NodeIndex node) const;
    QString PathText(NodeIndex node) const;
    int MemberIndex(const QString &key);

    const ReportSource &mSource;
    const ProjectTree &mTree;
    const ProcedureList &mProcedures;
    const CrossReference &mXref;
    ViewSwitches::TreeMode mMode;
    QString mTitle;
    std::vector<Project> mProjects;
    std::vector<int> mProcedureOfNode;
    // Per procedure, the call nodes its procedure node got, in order: what any node standing for
    // it gets, as the load grew the trees (by whichever reading).
    std::vector<std::vector<Link>> mLinks;
    // The nodes written: the ticked tree in display order, then the procedures that only call
    // nodes stand for.
    std::vector<NodeIndex> mNodes;
    std::vector<std::int32_t> mChildCounts;
    std::vector<std::int32_t> mWrittenParent; // index into mNodes, -1 for a top-level node
    int mTreeNodes = 0;
    std::vector<std::int32_t> mNodeOfProcedure; // index into mNodes, -1 when not written
    QStringList mMembers;
    QHash<QString, int> mMemberIndex;
    int mDepthLimit = 0;
    // Where a stopped or cut load stopped growing trees: the node's path and how many of its
    // links it got; nothing grows after it. Empty for a whole load.
    std::vector<std::int32_t> mFrontier;
    bool mNothingGrows = false;
    QStringList mUnticked;
};

void PageData::CollectProjects()
{
    // Past the budget the page grows every tree whole: what the other reports say of the cut is not
    // said of it, and the page says how deep its trees go instead.
    ReportSource whole = mSource;
    if (GrowsPastTheBudget())
        whole.cutAtNodes = 0;
    const auto gather = [&](const QString &projectPath) {
        ReportFacts facts = ReportFacts::Gather(whole, projectPath);
        if (GrowsPastTheBudget())
            facts.notes.append(
                QStringLiteral("※ %1はこのページでは最深 %2 段まで開けます (テキストと HTML のレポートはノード数の上限 "
                               "%3 で打ち切られます)。")
                    .arg(mMode == ViewSwitches::TreeMode::Rev ? QStringLiteral("逆引きツリー")
                                                              : QStringLiteral("呼出ツリー"))
                    .arg(mSource.links->DepthLimit())
                    .arg(mSource.cutAtNodes));
        return facts;
    };
    const ReportFacts facts = gather(QString());
    // The page is titled by its project's node text, or the group file's name: without the
    // outline's level dots, which the text report's lines carry.
    if (mSource.groupProjects.empty()) {
        auto outline = std::make_unique<ReportOutline>(mTree, mTree.Root());
        mTitle = outline->Text(0);
        mProjects.push_back({std::move(outline), facts});
        return;
    }
    mTitle = facts.fileName;
    for (const ReportSource::Project &project : mSource.groupProjects) {
        auto outline = std::make_unique<ReportOutline>(mTree, project.root);
        if (outline->IsNodeIncluded(project.root))
            mProjects.push_back({std::move(outline), gather(project.path)});
    }
}

void PageData::CollectLinks()
{
    mLinks.resize(static_cast<std::size_t>(mProcedures.Count()));
    if (mMode == ViewSwitches::TreeMode::None)
        return;
    for (int p = 0; p < mProcedures.Count(); ++p) {
        const NodeIndex node = mProcedures.At(p).node;
        if (!mTree.IsValid(node) || mTree.IsCallNode(node))
            continue;
        if (GrowsPastTheBudget()) {
            for (const CallTreeLinks::Link &link : mSource.links->Of(node)) {
                const int target = ProcedureOf(link.procedure);
                if (target >= 0)
                    mLinks[static_cast<std::size_t>(p)].push_back({target, link.showMember});
            }
            continue;
        }
        for (const NodeIndex child : mTree.Children(node)) {
            if (!mTree.IsCallNode(child))
                continue;
            const int target = ProcedureOf(mTree.Target(child));
            if (target >= 0)
                mLinks[static_cast<std::size_t>(p)].push_back({target, mTree.ShowsMember(child)});
        }
    }
}

void PageData::CollectNodes()
{
    // Depth first over the plain nodes of each reported project, parent before children.
    struct Frame {
        NodeIndex node;
        std::int32_t written;
    };
    for (const Project &project : mProjects) {
        std::vector<Frame> pending{{project.outline->Node(0), -1}};
        while (!pending.empty()) {
            const Frame frame = pending.back();
            pending.pop_back();
            const auto index = static_cast<std::int32_t>(mNodes.size());
            mNodes.push_back(frame.node);
            mWrittenParent.push_back(frame.written);
            mChildCounts.push_back(0);
            if (frame.written >= 0)
                ++mChildCounts[static_cast<std::size_t>(frame.written)];
            const ChildRange children = mTree.Children(frame.node);
            for (std::size_t i = children.size(); i-- > 0;) {
                const NodeIndex child = children[i];
                if (!mTree.IsCallNode(child) && project.outline->IsNodeIncluded(child))
                    pending.push_back({child, index});
            }
        }
    }
    mTreeNodes = static_cast<int>(mNodes.size());
    mNodeOfProcedure.assign(static_cast<std::size_t>(mProcedures.Count()), -1);
    for (int i = 0; i < mTreeNodes; ++i) {
        const int p = ProcedureOf(mNodes[static_cast<std::size_t>(i)]);
        if (p >= 0)
            mNodeOfProcedure[static_cast<std::size_t>(p)] = i;
    }
    // A call node may stand for a procedure that is not ticked: its text is still shown, so the
    // procedure is written outside the tree. Its own links may lead to more such procedures.
    std::vector<int> reached;
    for (int p = 0; p < mProcedures.Count(); ++p) {
        if (mNodeOfProcedure[static_cast<std::size_t>(p)] >= 0)
            reached.push_back(p);
    }
    while (!reached.empty()) {
        const int p = reached.back();
        reached.pop_back();
        for (const Link &link : mLinks[static_cast<std::size_t>(p)]) {
            auto &written = mNodeOfProcedure[static_cast<std::size_t>(link.procedure)];
            if (written >= 0)
                continue;
            written = static_cast<std::int32_t>(mNodes.size());
            mNodes.push_back(mProcedures.At(link.procedure).node);
            mWrittenParent.push_back(-1);
            mChildCounts.push_back(0);
            reached.push_back(link.procedure);
        }
    }
}

void PageData::FindDepthLimit()
{
    // The page carries links, not nodes: past the node budget it grows the trees to the load's own
    // limit from the load's links.
    if (GrowsPastTheBudget()) {
        mDepthLimit = mSource.links->DepthLimit();
        return;
    }
    // The limit the load ran with is not kept; the deepest call node gives one that grows the same
    // trees: below a whole load's deepest nodes nothing was called.
    for (NodeIndex node = mTree.Count() - 1; node >= 0 && mTree.IsCallNode(node); --node)
        mDepthLimit = std::max(mDepthLimit, mTree.Depth(node));
    if (mDepthLimit == 0)
        mDepthLimit = 1;
}

void PageData::FindFrontier()
{
    // The pass visits nodes in order of creation and adds each one's links at the end, so nodes
    // are made level by level, and within a call level in the order of their paths. When it was
    // stopped or cut, some node got fewer links than it has (or none): it and every node after it
    // in that order have no more than they got.
    if (GrowsPastTheBudget())
        return;
    const NodeIndex last = mTree.Count() - 1;
    if (last < 0 || !mTree.IsCallNode(last)) {
        mNothingGrows = mSource.stopped || mSource.cutAtNodes > 0;
        return;
    }
    const NodeIndex parent = mTree.Parent(last);
    const auto linkCount = [&](NodeIndex node) {
        const int p = ProcedureOf(mTree.Target(node));
        return p < 0 ? 0 : static_cast<int>(mLinks[static_cast<std::size_t>(p)].size());
    };
    const auto setFrontier = [&](NodeIndex node, int got) {
        mFrontier = PathOf(node);
        mFrontier.push_back(got);
    };
    // A procedure node's links are what it got: no node stands for a procedure visited later.
    if (!mTree.IsCallNode(parent)) {
        if (mSource.stopped || mSource.cutAtNodes > 0)
            setFrontier(parent, mTree.ChildCount(parent));
        return;
    }
    if (mTree.ChildCount(parent) < linkCount(parent)) {
        setFrontier(parent, mTree.ChildCount(parent));
        return;
    }
    for (NodeIndex node = parent + 1; node <= last; ++node) {
        if (mTree.Depth(node) < mDepthLimit && linkCount(node) > 0) {
            setFrontier(node, 0);
            return;
        }
    }
}

std::vector<std::int32_t> PageData::PathOf(NodeIndex node) const
{
    std::vector<std::int32_t> rows;
    while (mTree.IsCallNode(node)) {
        rows.push_back(mTree.Row(node));
        node = mTree.Parent(node);
    }
    rows.push_back(ProcedureOf(node));
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QString PageData::PathText(NodeIndex node) const
{
    QString text;
    for (const std::int32_t step : PathOf(node)) {
        if (!text.isEmpty())
            text += u'/';
        text += QString::number(step);
    }
    return text;
}

void PageData::FindUntickedCallNodes()
{
    // Only below procedures that are written in the tree: an unticked call node with a ticked node
    // below it is still reported, so only wholly unticked ones are listed, and nothing below them.
    std::vector<NodeIndex> pending;
    for (int i = 0; i < mTreeNodes; ++i) {
        const NodeIndex node = mNodes[static_cast<std::size_t>(i)];
        if (ProcedureOf(node) >= 0)
            pending.push_back(node);
    }
    while (!pending.empty()) {
        const NodeIndex node = pending.back();
        pending.pop_back();
        for (const NodeIndex child : mTree.Children(node)) {
            if (!mTree.IsCallNode(child))
                continue;
            if (Included(child))
                pending.push_back(child);
            else
                mUnticked.append(PathText(child));
        }
    }
    mUnticked.sort();
}

int PageData::MemberIndex(const QString &key)
{
    const auto found = mMemberIndex.constFind(key);
    if (found != mMemberIndex.cend())
        return *found;
    const int index = static_cast<int>(mMembers.size());
    mMembers.append(key);
    mMemberIndex.insert(key, index);
    return index;
}

// A key written after its parent's as "." and the rest when it continues it that way; a key that
// starts with "." or "=" otherwise gets a "=" in front.
QString ShortKey(const QString &key, const QString &parentKey)
{
    if (!parentKey.isEmpty() && key.size() > parentKey.size() + 1 && key.startsWith(parentKey) &&
        key[parentKey.size()] == u'.')
        return key.mid(parentKey.size());
    if (key.startsWith(u'.') || key.startsWith(u'='))
        return u'=' + key;
    return key;
}

QString PageData::Json() const
{
    auto self = const_cast<PageData *>(this); // member keys are numbered as they are met
    JsonWriter json;
    json.Raw(u"{\"title\":").String(mTitle).Raw(u",\n");
    json.List(u"heads", mProjects.size(), [&](std::size_t i) {
        const ReportFacts &facts = mProjects[i].facts;
        json.Raw(u"{\"file\":").String(facts.fileName);
        json.Raw(u",\"folder\":").String(facts.folder);
        json.Raw(u",\"modified\":").String(facts.modified);
        json.Raw(u",\"shown\":").String(facts.shown);
        json.Raw(u",\"kind\":").String(facts.kind);
        json.Raw(u",\"notes\":[");
        for (qsizetype n = 0; n < facts.notes.size(); ++n) {
            if (n > 0)
                json.Raw(u",");
            json.String(facts.notes.at(n));
        }
        json.Raw(u"]}");
    });
    const ReportFacts facts = ReportFacts::Gather(mSource);
    json.Raw(u"\"foot\":{\"desc\":").String(QString::fromUtf8(kestrune::kDescription));
    json.Raw(u",\"version\":").String(facts.version).Raw(u",\"at\":").String(facts.writtenAt).Raw(u"},\n");
    json.Raw(u"\"mode\":").Number(static_cast<int>(mMode)).Raw(u",\"depth\":").Number(mDepthLimit);
    json.Raw(u",\"roots\":").Number(static_cast<std::int64_t>(mProjects.size()));
    json.Raw(u",\"treeNodes\":").Number(mTreeNodes).Raw(u",\n");

    // The nodes: texts, keys (shortened against the parent's), images, child counts.
    json.List(u"t", mNodes.size(), [&](std::size_t i) { json.String(mTree.Text(mNodes[i])); });
    json.List(u"k", mNodes.size(), [&](std::size_t i) {
        const std::int32_t parent = mWrittenParent[i];
        const QString key = mTree.Key(mNodes[i]);
        json.String(parent < 0 ? ShortKey(key, QString())
                               : ShortKey(key, mTree.Key(mNodes[static_cast<std::size_t>(parent)])));
    });
    QString images;
    images.reserve(static_cast<qsizetype>(mNodes.size()));
    for (const NodeIndex node : mNodes)
        images += ImageChar(mTree.Image(node));
    json.Raw(u"\"i\":").String(images).Raw(u",\n");
    json.List(u"c", mNodes.size(), [&](std::size_t i) { json.Number(mChildCounts[i]); });

    // The procedures: columns of the list, and what call nodes show.
    const auto count = static_cast<std::size_t>(mProcedures.Count());
    json.List(u"pn", count, [&](std::size_t p) { json.Number(mNodeOfProcedure[p]); });
    json.List(u"pname", count, [&](std::size_t p) { json.String(mProcedures.At(static_cast<int>(p)).name); });
    json.List(u"pmember", count,
              [&](std::size_t p) { json.Number(self->MemberIndex(mProcedures.At(static_cast<int>(p)).member)); });
    // The member a call node names in brackets: the key of its procedure node's parent.
    json.List(u"pbracket", count, [&](std::size_t p) {
        const NodeIndex node = mProcedures.At(static_cast<int>(p)).node;
        const NodeIndex parent = mTree.IsValid(node) ? mTree.Parent(node) : kNoNode;
        json.Number(self->MemberIndex(parent == kNoNode ? QString() : mTree.Key(parent)));
    });
    QStringList scopes, kinds;
    const auto indexIn = [](QStringList &list, const QString &text) {
        qsizetype at = list.indexOf(text);
        if (at < 0) {
            at = list.size();
            list.append(text);
        }
        return at;
    };
    json.List(u"pscope", count,
              [&](std::size_t p) { json.Number(indexIn(scopes, mProcedures.At(static_cast<int>(p)).scope)); });
    json.List(u"pkind", count,
              [&](std::size_t p) { json.Number(indexIn(kinds, mProcedures.At(static_cast<int>(p)).kind)); });
    json.List(u"pline", count, [&](std::size_t p) { json.Number(mProcedures.At(static_cast<int>(p)).lineNumber); });
    json.List(u"pcallers", count, [&](std::size_t p) { json.Number(mXref.CallerCount(static_cast<int>(p))); });
    json.List(u"pcallees", count, [&](std::size_t p) { json.Number(mXref.CalleeCount(static_cast<int>(p))); });
    QStringList states;
    json.List(u"pstate", count, [&](std::size_t p) {
        json.Number(indexIn(states, CrossReference::StateText(mXref.State(static_cast<int>(p)))));
    });
    // Why a procedure needs review, and the key of the node its place stands in (the procedure
    // whose lines hold it, its member, or the procedure under review that calls it).
    json.List(u"preason", count,
              [&](std::size_t p) { json.String(mXref.ReviewReason(mProcedures, static_cast<int>(p))); });
    json.List(u"preasonAt", count, [&](std::size_t p) {
        const CrossReference::ReviewPlace place = mXref.ReviewPlaceOf(mProcedures, static_cast<int>(p));
        const int shown = place.via >= 0 ? place.via : place.procedure;
        json.String(shown >= 0 ? mProcedures.At(shown).key : place.member);
    });
    json.List(u"members", static_cast<std::size_t>(mMembers.size()),
              [&](std::size_t i) { json.String(mMembers.at(static_cast<qsizetype>(i))); });
    json.List(u"scopes", static_cast<std::size_t>(scopes.size()),
              [&](std::size_t i) { json.String(scopes.at(static_cast<qsizetype>(i))); });
    json.List(u"kinds", static_cast<std::size_t>(kinds.size()),
              [&](std::size_t i) { json.String(kinds.at(static_cast<qsizetype>(i))); });
    json.List(u"states", static_cast<std::size_t>(states.size()),
              [&](std::size_t i) { json.String(states.at(static_cast<qsizetype>(i))); });

    // The call relation the trees grow from: per procedure its links, target * 2 + 1 when the
    // node shows the target's member.
    json.List(u"links", mMode == ViewSwitches::TreeMode::None ? 0 : count, [&](std::size_t p) {
        json.Raw(u"[");
        bool first = true;
        for (const Link &link : mLinks[p]) {
            if (!first)
                json.Raw(u",");
            first = false;
            json.Number(std::int64_t{link.procedure} * 2 + (link.showMember ? 1 : 0));
        }
        json.Raw(u"]");
    });
    json.List(u"unticked", static_cast<std::size_t>(mUnticked.size()),
              [&](std::size_t i) { json.String(mUnticked.at(static_cast<qsizetype>(i))); });
    json.List(u"frontier", mFrontier.size(), [&](std::size_t i) { json.Number(mFrontier[i]); });
    // Where the frontier's procedure stands among the procedure nodes in order of creation.
    json.List(u"order", mFrontier.empty() ? 0 : count,
              [&](std::size_t p) { json.Number(mProcedures.At(static_cast<int>(p)).node); });
    json.Raw(u"\"nothingGrows\":").Raw(mNothingGrows ? u"true" : u"false").Raw(u"}");
    return json.Out();
}

QString StyleColours(const ReportColours &colours)
{
    QString rules = QStringLiteral(":root{");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        rules += QStringLiteral("--b%1:%2;--f%1:%3;")
                     .arg(i)
                     .arg(HtmlColor(colours[i]), HtmlColor(ContrastTextColor(colours[i])));
    }
    return rules + QStringLiteral("}\n");
}

} // namespace

QString WebReport::Data(const ReportSource &source, const ProcedureList &procedures, const CrossReference &xref)
{
    if (!source.tree || source.tree->Count() == 0)
        return QString();
    return PageData(source, procedures, xref).Json();
}

QString WebReport::Page(const ReportSource &source, const ProcedureList &procedures, const CrossReference &xref)
{
    if (!source.tree || source.tree->Count() == 0)
        return QString();
    const PageData data(source, procedures, xref);
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    // No network, ever: only what is inline may run or load.
    page += QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                           "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n");
    page += QStringLiteral("<title>") + EscapeHtml(data.Title(), HtmlQuotes::Escaped) +
            QStringLiteral("</title>\n<style>\n");
    page += StyleColours(source.colours);
    page += Resource(QStringLiteral("report.css"));
    page += IconRules();
    page += QStringLiteral("</style>\n</head>\n<body>\n");
    page += Resource(QStringLiteral("report.html"));
    page += QStringLiteral("<script type=\"application/json\" id=\"data\">");
    page += data.Json();
    page += QStringLiteral("</script>\n<script>\n");
    page += Resource(QStringLiteral("report.js"));
    page += QStringLiteral("</script>\n</body>\n</html>\n");
    return page;
}

ReportResult WebReport::Write(const QString &path, const ReportSource &source, const ProcedureList &procedures,
                              const CrossReference &xref)
{
    if (ReportFile::HasExtension(path, kExtension) && (!source.tree || source.tree->Count() == 0)) {
        ReportResult result;
        result.file = path;
        result.reason = QStringLiteral("プロジェクトが読み込まれていません");
        return result;
    }
    return ReportFile::SaveText(path, kExtension,
                                {source.protectedFiles, source.stop, ReportFile::Encoding::Utf8, source.progress},
                                [&](ReportFile &file) { file << Page(source, procedures, xref); });
}

QString WebReport::JsonString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    const auto escape = [&out](char16_t c) { out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'"':
            out += u"\\\"";
            continue;
        case u'\\':
            out += u"\\\\";
            continue;
        case u'\n':
            out += u"\\n";
            continue;
        case u'\r':
            out += u"\\r";
            continue;
        case u'\t':
            out += u"\\t";
            continue;
        case u'<':
        case u'>':
        case u'&':
        case 0x2028:
        case 0x2029:
            escape(c);
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if (QChar::isSurrogate(c)) {
            escape(c); // alone it has no UTF-8 form; as an escape the page gets it as it was
        } else {
            out += text[i];
        }
    }
    out += u'"';
    return out;
}
