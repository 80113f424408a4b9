#include "app/Manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

namespace {

const char *const kPage = "window.md";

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
        if (QFileInfo(folder + u'/' + QLatin1StringView(kPage)).isFile())
            return QDir::cleanPath(folder);
    }
    return QString();
}

QString Manual::Render(const QString &from, const QString &into)
{
    QFile source(from + u'/' + QLatin1StringView(kPage));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    QString html = document.toHtml();
    // The page is written elsewhere than its pictures: a base makes its relative links find them.
    const QString base = QStringLiteral("<base href=\"%1\">")
                             .arg(QUrl::fromLocalFile(QDir(from).absolutePath() + u'/').toString(QUrl::FullyEncoded));
    html.replace(QLatin1StringView("<head>"), QLatin1StringView("<head>") + base);
    if (!QDir().mkpath(into))
        return QString();
    const QString path = into + QStringLiteral("/kestrune-manual.html");
    QSaveFile page(path);
    if (!page.open(QIODevice::WriteOnly))
        return QString();
    page.write(html.toUtf8());
    return page.commit() ? path : QString();
}
