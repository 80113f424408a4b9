// The window in Japanese and in English: every menu caption against the translation file, the
// language kept in the settings, and the texts the window derives from its state made again.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/Commands.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ViewPanel.h"
#include "app/frmProblems.h"
#include "app/frmReport.h"
#include "base/Translation.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of the translation file.
struct TsMessage {
    // The text of the name element read most recently; each message takes the one in force when
    // its own element starts.
    QString context;
    QString source;
    // The text of the translation element, empty when the element is empty or absent.
    QString translation;
    QString type; // "unfinished", "vanished", ... or empty for a finished one
};

// Walks the .ts XML token by token and returns the messages in file order. A file that cannot be
// opened gives an empty list, which callers checking for messages catch. A malformed file ends the
// walk early with a warning and keeps what was read until then.
QList<TsMessage> ReadTsFile(const QString &path)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    // Filled across several start elements and appended at the message's end element.
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        // Tested before the start-element filter below, whose continue would otherwise skip every
        // end element.
        if (xml.isEndElement() && xml.name() == QLatin1String("message"))
            messages.append(message);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // readElementText leaves the reader on the name's closing tag, so that end element
            // never reaches the message test above.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Reset at each message start, so a message without a source or translation keeps
            // those empty instead of the previous message's.
            message = TsMessage{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before readElementText, which moves the reader past the start element whose
            // attributes these are.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        qWarning() << "translation file:" << xml.errorString();
    return messages;
}

// Every action of the menu bar, submenus (their own actions too) included, separators left out.
QList<QAction *> MenuBarActions(QMenuBar &bar)
{
    QList<QAction *> found;
    // std::function lets the lambda call itself through the reference. The walk is depth first: a
    // submenu's action comes just before its own actions.
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            found.append(action);
            if (action->menu())
                walk(action->menu()->actions());
        }
    };
    walk(bar.actions());
    return found;
}

// A submenu is known by its menu's object name (for example mnuLanguage), so IsFixedCaption and
// the failure messages can name it.
QString Name(const QAction *action)
{
    return action->menu() ? action->menu()->objectName() : action->objectName();
}

// Captions that are no texts of the program: the recent projects (paths), the depths (numbers),
// the language menu, which names each language in its own language in both, and UTF-8.
bool IsFixedCaption(const QAction *action)
{
    // Prefix tests take whole families at once, such as every recent project entry and every depth
    // entry like actDepth10.
    const QString name = Name(action);
    return name.startsWith(QLatin1String("actRecent")) || name.startsWith(QLatin1String("actDepth")) ||
           name.startsWith(QLatin1String("actLanguage")) || name == QLatin1String("mnuLanguage") ||
           name == QLatin1String("actEncodingUtf8"); // an encoding's name is the same in every language
}

QString HeadingOf(const frmReport &window, int column)
{
    // The heading as the list's model gives it, which is what the tests compare after a language
    // switch.
    return ProcedureView(window)->model()->headerData(column, Qt::Horizontal).toString();
}

QLabel *StatusLabel(const frmReport &window, const char *name)
{
    // findChild gives null when no child has that object name.
    return window.findChild<QLabel *>(QString::fromLatin1(name));
}

} // namespace

// Each test function gets a new WindowFixture from init and gives it up in cleanup, so no window
// or setting outlives one test.
class LanguageTest final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
#ifdef KESTRUNE_NO_TRANSLATIONS
        // A skip in init skips the test function it runs before.
        QSKIP("built without Qt's translation tools: no English translation, no language menu");
#endif
        mFixture = std::make_unique<WindowFixture>();
    }

    void cleanup()
    {
        // The window closes while the fixture still exists; the fixture itself is dropped last.
        mFixture->CloseWindow();
        // The next test starts in the default language, whatever this one left.
        Translation::Install(QString::fromLatin1(Translation::kJapanese));
        mFixture.reset();
    }

    void everyMessageOfTheTranslationIsFinished()
    {
        // The path comes from KESTRUNE_TS_FILE at build time; an empty list fails here, which also
        // catches a file that could not be read.
        const QList<TsMessage> messages = ReadTsFile(QStringLiteral(KESTRUNE_TS_FILE));
        QVERIFY(!messages.isEmpty());
        for (const TsMessage &message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            // Any type attribute at all, such as unfinished or vanished, fails and is named in the
            // message.
            QVERIFY2(message.type.isEmpty(), qPrintable(where + QStringLiteral(" is ") + message.type));
            QVERIFY2(!message.translation.isEmpty(), qPrintable(where));
            // A placeholder lost or added in the translation would show a raw "%1" or drop a value.
            for (const QString &marker : {QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3"),
                                          QStringLiteral("%f"), QStringLiteral("%l"), QStringLiteral("&")}) {
                // Only the counts per marker are compared, so a translation may reorder %1 and %2
                // but not drop or add one. The "&" count checks access keys too: "開く(&O)" and
                // "&Open..." hold one each.
                QVERIFY2(message.source.count(marker) == message.translation.count(marker),
                         qPrintable(where + QStringLiteral(" / ") + marker));
            }
        }
    }

    void everyMenuCaptionIsTranslatedAndComesBack()
    {
        // The translations of each source text, whatever its context.
        QHash<QString, QStringList> translations;
        // Keyed by source text alone, since one text may be translated differently in different
        // contexts; a caption passes if it matches any of them.
        for (const TsMessage &message : ReadTsFile(QStringLiteral(KESTRUNE_TS_FILE)))
            translations[message.source].append(message.translation);

        frmReport &window = mFixture->NewWindow();
        // The default language, which cleanup restores after every test.
        QCOMPARE(window.Language(), QStringLiteral("ja"));
        QVERIFY(window.Action("actLanguageJa")->isChecked());
        const QList<QAction *> actions = MenuBarActions(*window.menuBar());
        QHash<QAction *, QString> japanese;
        for (QAction *action : actions) {
            // Recorded for every action, fixed captions included, so the checks after each switch
            // can compare with the Japanese text.
            japanese.insert(action, action->text());
            if (IsFixedCaption(action))
                continue;
            // Every caption that is a text of the program must be a source in the translation
            // file.
            QVERIFY2(translations.contains(action->text()),
                     qPrintable(Name(action) + QStringLiteral(" not in the translation: ") + action->text()));
        }
        // The walk went into the submenus.
        for (const char *name :
             {"actOpen", "actQuit", "actExpandAll", "actDepth10", "actUnusedOnly", "actAbout", "actLanguageEn"})
            QVERIFY2(japanese.contains(window.Action(name)), name);

        // The actions list is taken once above; the same QAction objects must be retitled in
        // place.
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        QCOMPARE(window.Language(), QStringLiteral("en"));
        QVERIFY(window.Action("actLanguageEn")->isChecked());
        QVERIFY(!window.Action("actLanguageJa")->isChecked());
        for (QAction *action : actions) {
            const QString source = japanese.value(action);
            // Paths, numbers, language names and the encoding's name must come through the switch
            // unchanged.
            if (IsFixedCaption(action)) {
                QCOMPARE(action->text(), source);
                continue;
            }
            // Each other caption must change and must be one of the translations recorded for its
            // Japanese text.
            QVERIFY2(action->text() != source, qPrintable(Name(action) + QStringLiteral(" left: ") + source));
            QVERIFY2(translations.value(source).contains(action->text()),
                     qPrintable(Name(action) + QStringLiteral(": ") + action->text()));
        }
        // The language menu stays findable in either language.
        QCOMPARE(Menu(window, "mnuLanguage")->title(), QStringLiteral("言語 / &Language"));

        // Switching back must give every action exactly the Japanese caption it had at first.
        QVERIFY(TriggerAction(window, "actLanguageJa"));
        QCOMPARE(window.Language(), QStringLiteral("ja"));
        for (QAction *action : actions)
            QCOMPARE(action->text(), japanese.value(action));
    }

    // stored is written to the settings before the window opens, language is what the window must
    // report, and openCaption is actOpen's caption; an unknown code and nothing stored both fall
    // back to Japanese.
    void theLanguageIsKeptAndReadBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("openCaption");
        QTest::newRow("english") << "en"
                                 << "en"
                                 << "&Open...";
        QTest::newRow("english in capitals") << "EN"
                                             << "en"
                                             << "&Open...";
        QTest::newRow("japanese") << "ja"
                                  << "ja"
                                  << "開く(&O)";
        QTest::newRow("a language without a translation") << "fr"
                                                          << "ja"
                                                          << "開く(&O)";
        QTest::newRow("nothing stored") << ""
                                        << "ja"
                                        << "開く(&O)";
    }

    void theLanguageIsKeptAndReadBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, language);
        QFETCH(QString, openCaption);
        // An empty row writes no key at all, rather than an empty value.
        if (!stored.isEmpty()) {
            // Scoped to the if block so the QSettings object is destroyed, and its value written,
            // before the window reads the file.
            QSettings settings(mFixture->SettingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Language"), stored);
        }
        frmReport &window = mFixture->NewWindow();
        QCOMPARE(window.Language(), language);
        QCOMPARE(window.Action("actOpen")->text(), openCaption);
        // The checked radio item in the language menu must match the language in use.
        QVERIFY(window.Action(language == QLatin1String("en") ? "actLanguageEn" : "actLanguageJa")->isChecked());
        // A window opened before in another language does not carry it over.
        QCOMPARE(Translation::Current(), language);
    }

    void aChosenLanguageIsStoredWhenTheWindowCloses()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        // close returns true only when the window accepted the close event.
        QVERIFY(window.close());
        mFixture->CloseWindow();
        // Read back only after the fixture has closed the window.
        QCOMPARE(QSettings(mFixture->SettingsFile(), QSettings::IniFormat).value(QStringLiteral("Language")).toString(),
                 QStringLiteral("en"));
        // Meanwhile another program changed the language back; the next window takes the stored one.
        Translation::Install(QString::fromLatin1(Translation::kJapanese));
        frmReport &again = mFixture->NewWindow();
        // The stored setting wins over the translation installed at the time the window opens.
        QCOMPARE(again.Language(), QStringLiteral("en"));
        QCOMPARE(again.Action("actSaveText")->text(), QStringLiteral("&Save as Text..."));
    }

    void derivedTextsAreMadeAgainInTheNewLanguage()
    {
        // One unused procedure and one problem (a malformed reference).
        TempProject files;
        // Main and Lonely in one module; nothing calls Lonely, so one of the two procedures is
        // unused.
        files.Write(QStringLiteral("m.bas"), QStringLiteral("Attribute VB_Name = \"modA\"\n"
                                                            "Public Sub Main()\nEnd Sub\n"
                                                            "Private Sub Lonely()\nEnd Sub\n"));
        // The Reference line gives the single problem the load finds.
        const QString project = files.Write(QStringLiteral("p.vbp"), QStringLiteral("Type=Exe\n"
                                                                                    "Reference=broken\n"
                                                                                    "Module=modA; m.bas\n"));
        frmReport &window = mFixture->NewWindow();
        // Chosen before the load, so the list below is made under the text rule that the message
        // line warns about.
        QVERIFY(TriggerAction(window, "actCallsText"));
        QVERIFY(LoadAndWait(window, project));
        QCOMPARE(window.InfoText(), QStringLiteral("プロジェクト読込完了"));
        // The unused listed under the text rule: the message line says how far to trust them.
        QVERIFY(TriggerAction(window, "actUnusedOnly"));
        QCOMPARE(window.InfoText(), QStringLiteral("呼出は文字列一致で判定しています。行頭の呼出や名前の一部の一致で"
                                                   "誤ることがあります（表示 > 呼出の判定 > 字句解析）。"));
        // One unused out of two procedures, as the module above holds.
        QCOMPARE(StatusLabel(window, "Matches")->text(), QStringLiteral("未使用 1/2件"));
        QCOMPARE(ProblemButton(window)->text(), QStringLiteral("問題 1件"));
        QCOMPARE(HeadingOf(window, 0), QStringLiteral("プロシージャ"));
        // Held across the switch: the same index must read in the new language without being
        // fetched again.
        const QModelIndex state = ListModel(window)->index(0, ProcedureListModel::kState);
        QCOMPARE(state.data().toString(), QStringLiteral("未使用"));
        QVERIFY(
            ProblemWindow(window)->Lines().constFirst().contains(QStringLiteral("参照設定の形式が正しくありません")));

        QVERIFY(TriggerAction(window, "actLanguageEn"));
        QCOMPARE(window.InfoText(),
                 QStringLiteral("Calls are found by text match. A call at the start of a line, or a "
                                "name matching part of another, can mislead it (View > Call reading > "
                                "Read as code)."));
        QCOMPARE(StatusLabel(window, "Matches")->text(), QStringLiteral("Unused 1/2"));
        QCOMPARE(ProblemButton(window)->text(), QStringLiteral("Problems: 1"));
        QCOMPARE(HeadingOf(window, 0), QStringLiteral("Procedure"));
        // Column 4 is the declaration line, the fifth heading of the list.
        QCOMPARE(HeadingOf(window, 4), QStringLiteral("Declaration"));
        QCOMPARE(state.data().toString(), QStringLiteral("Unused"));
        QCOMPARE(Panel(window, QStringLiteral("Rev"))->text(), QStringLiteral("Callers"));
        // Panels and colour swatches are retitled with the rest.
        QCOMPARE(ColourSwatch(window, 1)->text(), QStringLiteral("Project"));
        // A node's key on the message line is the project's text: it stays as it is.
        const QAbstractItemModel *tree = TreeView(window)->model();
        // Selects the first child of the root node, which puts that node's key on the message
        // line.
        TreeView(window)->setCurrentIndex(tree->index(0, 0, tree->index(0, 0)));
        QVERIFY(!window.InfoText().startsWith(QStringLiteral("Calls are found")));
        const QString key = window.InfoText();
        QVERIFY(TriggerAction(window, "actLanguageJa"));
        // The key is project text, so switching back leaves it exactly as it was.
        QCOMPARE(window.InfoText(), key);

        // Problems are worded when the load finds them: a load in English words them in English.
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        // A new load of the same project in English; the one problem is worded anew, not added to
        // the old one.
        QVERIFY(LoadAndWait(window, project));
        QCOMPARE(window.InfoText(), QStringLiteral("Project loaded"));
        QCOMPARE(ProblemWindow(window)->Lines().size(), 1);
        QVERIFY2(ProblemWindow(window)->Lines().constFirst().contains(QStringLiteral("Malformed reference: broken")),
                 qPrintable(ProblemWindow(window)->Lines().constFirst()));
        // After a load the title is the project's path with the platform's separators.
        QCOMPARE(window.windowTitle(), QDir::toNativeSeparators(project));
    }

    void noTwoItemsOfAMenuShareAnAccessKey()
    {
        frmReport &window = mFixture->NewWindow();
        // The letter after a single "&", or none.
        const auto accessKey = [](const QString &caption) {
            // A "&&" pair is a literal ampersand, so the search resumes two places on. In "A&&B
            // &Cut" the pair at 1 is passed over, the "&" at 5 is found and 'C' is returned; a
            // lone trailing "&" gives a null QChar.
            for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size();
                 at = caption.indexOf(u'&', at + 2)) {
                if (caption.at(at + 1) != u'&')
                    return caption.at(at + 1).toUpper();
            }
            return QChar();
        };
        for (const char *language : {"actLanguageJa", "actLanguageEn"}) {
            QVERIFY(TriggerAction(window, language));
            // These two must carry an access key in each language.
            for (const char *name : {"actJump", "actCallGraph"})
                QVERIFY2(!accessKey(window.Action(name)->text()).isNull(), name);
            // "言語 / &Language" gives L in both languages, so the menu can be reached without
            // reading either.
            QCOMPARE(accessKey(Menu(window, "mnuLanguage")->title()), QChar(u'L'));
            // The menu bar, then every menu and submenu on its own.
            QList<QList<QAction *>> menus = {window.menuBar()->actions()};
            for (QAction *action : MenuBarActions(*window.menuBar())) {
                if (action->menu())
                    menus.append(action->menu()->actions());
            }
            for (const QList<QAction *> &menu : menus) {
                QHash<QChar, QString> taken;
                for (const QAction *action : menu) {
                    const QChar key = accessKey(action->text());
                    if (key.isNull())
                        continue;
                    // The failure names the language action and both clashing captions.
                    QVERIFY2(
                        !taken.contains(key),
                        qPrintable(QStringLiteral("%1: %2 and %3").arg(language, taken.value(key), action->text())));
                    taken.insert(key, action->text());
                }
            }
        }
    }

    // English menu entries are in title case, as Windows and KDE write them: every word begins
    // with a capital but articles, short prepositions and conjunctions inside an entry.
    void everyEnglishMenuEntryIsInTitleCase()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        QList<QAction *> actions = MenuBarActions(*window.menuBar());
        // The list heading's menu of columns too, captioned when it opens.
        emit ProcedureView(window)->header()->customContextMenuRequested(QPoint(4, 4));
        auto *columns = ProcedureView(window)->findChild<QMenu *>("mnuListColumns");
        // QTRY_VERIFY polls until the menu shows, or fails after its default timeout.
        QTRY_VERIFY(columns->isVisible());
        // Closing keeps the menu's actions, which are checked with the rest below.
        columns->close();
        for (QAction *action : columns->actions()) {
            if (!action->isSeparator())
                actions.append(action);
        }
        // Lower case is allowed only for these words, and never as the first word.
        static const QStringList minor = {"a",  "an",  "the", "and", "or", "as", "at",
                                          "by", "for", "in",  "of",  "on", "to"};
        QStringList wrong;
        for (QAction *action : actions) {
            if (IsFixedCaption(action))
                continue;
            // A submenu is judged by its menu's title; "&" is removed so "&Open..." reads
            // "Open...".
            const QString caption = (action->menu() ? action->menu()->title() : action->text()).remove(u'&');
            const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
            for (qsizetype w = 0; w < words.size(); ++w) {
                // A word opening with "(" is judged by the letter after it; words starting with a
                // digit or other non-letter are skipped.
                const QString word = words.at(w).mid(words.at(w).startsWith(u'(') ? 1 : 0);
                if (word.isEmpty() || !word.front().isLetter() || word.front().isUpper())
                    continue;
                // A caption goes into the list once for each wrong word, so it may appear more
                // than once.
                if (w == 0 || !minor.contains(word))
                    wrong.append(caption);
            }
        }
        // Comparing with an empty list prints every wrong caption in one failure.
        QCOMPARE(wrong, QStringList());
    }

    void theListsHeadingsFitInEitherLanguage()
    {
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, WindowFixture::DemoPath()));
        QTreeView *list = ProcedureView(window);
        // Each heading whole, whatever the language it was sized for before (the declaration line
        // has a bound of its own, far wider than its heading).
        const auto clipped = [list] {
            QStringList headings;
            for (int column = 0; column < ProcedureListModel::kColumnCount; ++column) {
                // A column narrower than its heading's size hint counts as clipped.
                if (list->columnWidth(column) < list->header()->sectionSizeHint(column))
                    headings.append(list->model()->headerData(column, Qt::Horizontal).toString());
            }
            return headings;
        };
        // Checked in Japanese, after the switch to English, and again after switching back, since
        // widths fitted to one language must be fitted anew.
        QCOMPARE(clipped(), QStringList());
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        // Shows the switch reached the headings before their widths are measured.
        QCOMPARE(HeadingOf(window, ProcedureListModel::kLine), QStringLiteral("Declaration"));
        QCOMPARE(clipped(), QStringList());
        QVERIFY(TriggerAction(window, "actLanguageJa"));
        QCOMPARE(clipped(), QStringList());
    }

    void theCaptionAndTheAboutBoxAreTranslated()
    {
        frmReport &window = mFixture->NewWindow();
        // In Japanese the title is the description itself.
        QCOMPARE(window.windowTitle(), window.Description());
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrune VB Project Browser"));
        QVERIFY(TriggerAction(window, "actAbout"));
        // The dialog double records the comments the About box was given.
        QCOMPARE(mFixture->Prompts().aboutComments, QStringLiteral("Kestrune VB Project Browser"));
        // The reports keep the description as it is.
        QCOMPARE(window.Description(), QStringLiteral("Kestrune VBプロジェクト ブラウザ"));
    }

    void theOtherWindowsAndTheSourcePaneFollow()
    {
        TempProject files;
        const QString member =
            files.Write(QStringLiteral("m.bas"), QStringLiteral("Attribute VB_Name = \"modA\"\n"
                                                                "Public Sub Main()\nCall Helper\nEnd Sub\n"
                                                                "Public Sub Helper()\nEnd Sub\n"));
        const QString project = files.Write(QStringLiteral("p.vbp"), QStringLiteral("Type=Exe\nModule=modA; m.bas\n"));
        frmReport &window = mFixture->NewWindow();
        QVERIFY(LoadAndWait(window, project));
        // The member changes after the load: the source pane notes it.
        files.Write(QStringLiteral("m.bas"), QStringLiteral("Attribute VB_Name = \"modA\"\n' Changed\n"));
        QVERIFY(TriggerAction(window, "actShowSource"));
        const ProjectTree &tree = window.Project().tree;
        // The node is found by key in the tree and turned into a model index for the view.
        TreeView(window)->setCurrentIndex(TreeModel(window)->IndexOf(tree.Find(u"modA.Main")));
        auto *note = window.findChild<QLabel *>(QStringLiteral("lblSourceFile"));
        QVERIFY2(note->text().endsWith(QStringLiteral("(読込後に変更されています)")), qPrintable(note->text()));
        QVERIFY(note->text().startsWith(QDir::toNativeSeparators(member)));
        QVERIFY(TriggerAction(window, "actCallGraph"));
        auto *graph = window.findChild<QDialog *>(QStringLiteral("frmCallGraph"));
        QVERIFY(graph);
        // Waits up to 20 seconds for the graph window to appear.
        QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible(), 20000);
        // Two boxes: Main and the Helper it calls.
        QCOMPARE(graph->windowTitle(), QStringLiteral("呼出関係図 - modA.Main (2 個)"));
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        // The source pane's note is retitled at once, before any event is processed.
        QVERIFY2(note->text().endsWith(QStringLiteral("(changed since the load)")), qPrintable(note->text()));
        // The other windows take the change when it reaches them, through the event loop.
        QTRY_COMPARE(ProblemWindow(window)->windowTitle(), QStringLiteral("Problems Found by the Load"));
        QTRY_COMPARE(graph->windowTitle(), QStringLiteral("Call Graph - modA.Main (2 boxes)"));
        const QString title = graph->findChild<QLabel *>()->text();
        // Two levels, Main above Helper, and the same two boxes as the title.
        QVERIFY2(title.startsWith(QStringLiteral("modA.Main  (2 levels, 2 boxes, ")), qPrintable(title));
    }

    void qtsOwnDialogsFollowTheLanguage()
    {
        const auto yesText = [] {
            // A new button box on each call, so it takes whatever Qt translation is installed at
            // that moment.
            QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No);
            return buttons.button(QDialogButtonBox::Yes)->text();
        };
        frmReport &window = mFixture->NewWindow();
        QVERIFY(TriggerAction(window, "actLanguageJa"));
        // Qt's Japanese comes from Debian's qt6-translations-l10n, which the set-up installs.
        if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
            QVERIFY2(yesText() != QStringLiteral("&Yes"), qPrintable(yesText()));
        QVERIFY(TriggerAction(window, "actLanguageEn"));
        QCOMPARE(yesText(), QStringLiteral("&Yes"));
    }

private:
    // Made in init and reset in cleanup, so it exists only while one test function runs.
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
