#include "app/Manual.h"

#include "app/BackgroundJob.h"
#include "widgets/PromptBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

namespace {

// The first page of every language, which Folder looks for.
const QString kFirstPage = QStringLiteral("window");

// Qt writes a document's HTML for its own viewer, small and from edge to edge: for a browser, a
// column that reads well and pictures that fit it.
const char *const kStyle =
    "body { max-width: 62em; margin: 1em auto !important; padding: 0 1em; font-size: 11pt !important;"
    " line-height: 1.45; }"
    " nav { padding: 0.4em 0; margin-bottom: 1em; border-bottom: 1px solid #ccc; }"
    " img { max-width: 100%; } pre { background: #f5f5f5; }";

// The anchor a heading's link names, made as the documents' links were written for: lower case,
// letters, digits, "-" and "_" kept (Japanese included), spaces as "-", the rest dropped; a second
// heading of the same text gets "-1", a third "-2".
QString HeadingAnchor(const QString &heading, QHash<QString, int> &seen)
{
    QString anchor;
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor.append(c);
        else if (c == u' ')
            anchor.append(u'-');
    }
    const int before = seen.value(anchor, 0);
    seen.insert(anchor, before + 1);
    return before == 0 ? anchor : anchor + u'-' + QString::number(before);
}

// Whether a character is set as wide as a kanji: Japanese text has no blank between words.
bool IsWide(QChar c)
{
    return c.unicode() >= 0x2E80 && !c.isSurrogate();
}

// The text with each line break between two wide characters of a paragraph or a list item taken
// out: a browser shows a line break inside a paragraph as a blank, which splits a Japanese
// sentence wherever its source line was wrapped. Fenced code, tables, headings and new items keep
// their lines.
QString JoinWrappedWideLines(const QString &markdown)
{
    const QStringList lines = markdown.split(u'\n');
    static const QRegularExpression startsBlock(QStringLiteral("^\\s*([-*+] |\\d+\\. |#|\\||>|```|!\\[)"));
    QStringList out;
    bool inCode = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        const bool fence = trimmed.startsWith(QLatin1StringView("```"));
        if (!inCode && !fence && !out.isEmpty() && !trimmed.isEmpty() && !startsBlock.match(line).hasMatch()) {
            QString &previous = out.last();
            const QString before = previous.trimmed();
            // Two blanks at the end make a line break of their own.
            if (!before.isEmpty() && !before.startsWith(u'|') && !before.startsWith(u'#') && IsWide(before.back()) &&
                IsWide(trimmed.front()) && !previous.endsWith(QLatin1StringView("  "))) {
                while (previous.back().isSpace())
                    previous.chop(1);
                previous += trimmed;
                continue;
            }
        }
        if (fence)
            inCode = !inCode;
        out.append(line);
    }
    return out.join(u'\n');
}

struct Page {
    QString title; // its first heading
    QString html;
    QStringList linkedPages; // names of the pages its links lead to, without ".md"
};

// One page's HTML: headings carry their anchors, pictures their whole path in from, and every
// link to another page its name so that the caller can decide what it points to.
Page RenderPage(const QString &from, const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(JoinWrappedWideLines(markdown));
    Page page;
    QStringList anchors;
    QHash<QString, int> seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            anchors.append(HeadingAnchor(block.text(), seen));
            if (page.title.isEmpty())
                page.title = block.text();
        }
    }
    const QString html = document.toHtml();
    static const QRegularExpression heading(QStringLiteral("<h[1-6][^>]*>"));
    static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"/:]+)\""));
    // A link within the documents: no scheme, not only a heading of this page.
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\":#]+)(#[^\"]*)?\">"));
    qsizetype at = 0;
    qsizetype headingNumber = 0;
    // One pass over the tags that change, in the order they come.
    static const QRegularExpression changed(heading.pattern() + u'|' + picture.pattern() + u'|' + link.pattern());
    for (auto it = changed.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        page.html += QStringView(html).mid(at, match.capturedStart() - at);
        at = match.capturedEnd();
        const QString tag = match.captured();
        if (tag.startsWith(u"<h")) {
            page.html += tag;
            if (headingNumber < anchors.size())
                page.html += QStringLiteral("<a name=\"%1\"></a>").arg(anchors[headingNumber++]);
        } else if (tag.startsWith(u"<img")) {
            page.html += QStringLiteral("<img src=\"%1\"")
                             .arg(QUrl::fromLocalFile(from + u'/' + match.captured(1)).toString(QUrl::FullyEncoded));
        } else {
            // A page of the manual is a document beside this one; any other file is not shipped.
            const QString target = match.captured(2);
            const bool isPage = target.endsWith(QStringLiteral(".md")) && !target.contains(u'/');
            const QString name = isPage ? target.chopped(3) : QString();
            if (isPage)
                page.linkedPages.append(name);
            // Marked for the caller: the page's HTML name, or nothing when it is not rendered.
            page.html += QStringLiteral("<a href=\"\x01%1\x02%2\">").arg(name, match.captured(3));
        }
    }
    page.html += QStringView(html).mid(at);
    return page;
}

// A link's text without the link's colour, for a link that is left as text.
QString LinkText(const QString &html)
{
    static const QRegularExpression coloured(QStringLiteral("^<span style=\"[^\"]*color:#0000ff;\">(.*)</span>$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = coloured.match(html);
    return match.hasMatch() ? match.captured(1) : html;
}

// Points each marked link at its rendered page, or leaves its text alone when the page is not
// rendered or the link is to a file that is not a page.
QString ResolveLinks(const QString &html, const QSet<QString> &rendered)
{
    static const QRegularExpression marked(QStringLiteral("<a href=\"\x01([^\x02]*)\x02([^\"]*)\">(.*?)</a>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = marked.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(html).mid(at, match.capturedStart() - at);
        at = match.capturedEnd();
        if (!match.captured(1).isEmpty() && rendered.contains(match.captured(1)))
            out += QStringLiteral("<a href=\"%1.html%2\">%3</a>")
                       .arg(match.captured(1), match.captured(2), match.captured(3));
        else
            out += LinkText(match.captured(3));
    }
    out += QStringView(html).mid(at);
    return out;
}

} // namespace

QString Manual::Folder()
{
    const QString program = QCoreApplication::applicationDirPath();
    QStringList candidates = {program + QStringLiteral("/manual"),
                              program + QStringLiteral("/../share/doc/kestrune/manual")};
#ifdef KESTRUNE_SOURCE_DOCS
    candidates.append(QStringLiteral(KESTRUNE_SOURCE_DOCS));
#endif
    for (const QString &folder : candidates) {
        if (QFileInfo(folder + u'/' + kFirstPage + QStringLiteral(".md")).isFile())
            return QDir::cleanPath(folder);
    }
    return QString();
}

QString Manual::FirstPage(const QString &language)
{
    return language.compare(QLatin1StringView("en"), Qt::CaseInsensitive) == 0 ? kFirstPage
                                                                               : kFirstPage + QStringLiteral(".ja");
}

QString Manual::Render(const QString &from, const QString &into, const QString &language)
{
    const QString source = QDir(from).absolutePath();
    const QString firstPage = FirstPage(language);
    // Every page the first leads to, read and rendered once.
    QHash<QString, Page> pages;
    QStringList order; // the pages in the order they were reached
    QStringList waiting = {firstPage};
    while (!waiting.isEmpty()) {
        const QString name = waiting.takeFirst();
        if (pages.contains(name))
            continue;
        QFile file(source + u'/' + name + QStringLiteral(".md"));
        if (!file.open(QIODevice::ReadOnly)) {
            if (name == firstPage)
                return QString();
            continue;
        }
        Page page = RenderPage(source, QString::fromUtf8(file.readAll()));
        waiting.append(page.linkedPages);
        order.append(name);
        pages.insert(name, std::move(page));
    }
    const QString folder = into + QStringLiteral("/manual");
    if (!QDir().mkpath(folder))
        return QString();
    const QSet<QString> rendered(order.cbegin(), order.cend());
    // Every page opens with the list of all, in the order the first leads to them.
    QString contents = QStringLiteral("<nav>");
    for (const QString &name : order) {
        if (name != order.front())
            contents += QStringLiteral(" · ");
        contents += QStringLiteral("<a href=\"%1.html\">%2</a>").arg(name, pages[name].title.toHtmlEscaped());
    }
    contents += QStringLiteral("</nav>");
    static const QRegularExpression body(QStringLiteral("<body[^>]*>"));
    for (const QString &name : order) {
        QString html = ResolveLinks(pages[name].html, rendered);
        html.replace(QLatin1StringView("<head>"),
                     QStringLiteral("<head><title>Kestrune: %1</title><style>%2</style>")
                         .arg(pages[name].title.toHtmlEscaped(), QLatin1StringView(kStyle)));
        if (const QRegularExpressionMatch opening = body.match(html); opening.hasMatch())
            html.insert(opening.capturedEnd(), contents);
        QSaveFile page(folder + u'/' + name + QStringLiteral(".html"));
        if (!page.open(QIODevice::WriteOnly))
            return QString();
        page.write(html.toUtf8());
        if (!page.commit())
            return QString();
    }
    return folder + u'/' + firstPage + QStringLiteral(".html");
}

ManualOpener::ManualOpener(PromptBox &prompts, QWidget &window)
    : QObject(&window), mPrompts(prompts), mWindow(window), mJob(new BackgroundJob(this))
{
    connect(mJob, &BackgroundJob::Finished, this, &ManualOpener::OnRendered);
    connect(mJob, &BackgroundJob::Failed, this, [this] {
        mRendering.clear();
        Show(QString());
    });
}

ManualOpener::~ManualOpener() = default;

void ManualOpener::Open(const QString &language)
{
    if (const auto rendered = mRendered.constFind(language);
        rendered != mRendered.cend() && QFileInfo::exists(*rendered)) {
        Show(*rendered);
        return;
    }
    // Already on its way: opened when it is ready.
    if (mJob->IsRunning())
        return;
    // Rendered once a run into the user's cache, from the manual as it is now: the manual beside
    // the program may be newer than the last run's pages.
    const QString folder = Manual::Folder();
    if (folder.isEmpty()) {
        Show(QString());
        return;
    }
    mRendering = language;
    ++mRenders;
    mJob->Start([folder, language,
                 cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)](BackgroundJob::Run &) {
        // A manual without the pages of the language (an older copy) opens in English.
        QString page = Manual::Render(folder, cache, language);
        if (page.isEmpty())
            page = Manual::Render(folder, cache, QStringLiteral("en"));
        return page;
    });
}

void ManualOpener::OnRendered()
{
    const QString page = mJob->TakeResult<QString>();
    if (!page.isEmpty())
        mRendered.insert(mRendering, page);
    mRendering.clear();
    Show(page);
}

void ManualOpener::Show(const QString &page)
{
    if (page.isEmpty()) {
        mPrompts.ShowMessage(&mWindow, tr("説明書が見つかりません。man kestrune でも読めます"),
                             PromptBox::kOk | PromptBox::kIconExclamation);
        return;
    }
    if (!mPrompts.OpenInBrowser(QUrl::fromLocalFile(page)))
        mPrompts.ShowMessage(&mWindow, tr("ブラウザーで開けませんでした: %1").arg(QDir::toNativeSeparators(page)),
                             PromptBox::kOk | PromptBox::kIconExclamation);
}
