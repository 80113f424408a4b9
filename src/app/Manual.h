#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class BackgroundJob;
class PromptBox;
class QWidget;

// The user's manual: the window's document and the documents it links to that lie beside it, in
// Japanese (window.ja.md and the pages it leads to) and in English (window.md and its pages),
// rendered to HTML pages that the browser opens from the Help menu.
namespace Manual {

// The folder that holds window.md and the manual's other pages and pictures: "manual" beside the
// program (Windows, a copy of the build), where the Debian package installs it, or the source
// tree's docs/ for a build tree. Empty when none holds it.
QString Folder();

// The name of the first page in a language ("en": window, any other: window.ja), without ".md".
QString FirstPage(const QString &language);

// Renders from/FIRST.md (FirstPage of the language), and every page of from it leads to by its
// links, into into/manual/ as NAME.html: each page titled and opening with links to all, a link to
// a page rendered points to its HTML page (and to the heading it names), a link to a page that is
// not there is left as text, and pictures are found in from. Returns the path of FIRST.html, or an
// empty string when FIRST.md cannot be read or a page cannot be written.
QString Render(const QString &from, const QString &into, const QString &language = QStringLiteral("en"));

} // namespace Manual

// Help → 説明書 (F1): renders the manual of the window's language off the window's thread, once a
// run for each language, and opens it in the browser when it is ready; a press while it renders
// opens it once, when it is.
class ManualOpener final : public QObject {
    Q_OBJECT

public:
    ManualOpener(PromptBox &prompts, QWidget &window);
    ~ManualOpener() override;

    void Open(const QString &language);
    // How many times the manual has been rendered in this run (the tests count).
    int RenderCount() const { return mRenders; }

private:
    void OnRendered();
    void Show(const QString &page);

    PromptBox &mPrompts;
    QWidget &mWindow;
    BackgroundJob *mJob = nullptr;
    // The first page rendered in each language this run.
    QHash<QString, QString> mRendered;
    // The language being rendered, and whether a press waits for it.
    QString mRendering;
    int mRenders = 0;
};
