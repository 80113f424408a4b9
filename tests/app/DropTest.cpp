// Project files dragged from a file manager onto the window, offscreen, with the drag and drop
// events a desktop sends.

#include "PromptBoxDouble.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "app/ProjectTreeModel.h"
#include "app/frmReport.h"
#include "support/SampleGroup.h"
#include "support/TempProject.h"
#include "support/WindowTestMain.h"

#include <QDir>
#include <QDropEvent>
#include <QFont>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

namespace {

// QMimeData cannot be copied, so it is handed back on the heap. The caller keeps it alive for as
// long as the events sent with its address are in use.
std::unique_ptr<QMimeData> DraggedUrls(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// Drags the data over the tree, where a user lets go of a file: true when the window takes it.
// Qt sends the drop to the widget that took the drag, so drop then says whether to let go there or
// to move away again.
bool DragOverTree(frmReport &window, const QMimeData &data, bool drop)
{
    // Events go to the viewport, because that is the widget under the pointer that gets them from
    // a desktop. The centre is a point inside the tree whatever its size.
    QWidget *target = TreeView(window)->viewport();
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drop is sent only after an accepted enter, as a desktop would do. Any other case ends with
    // a leave, so the viewport is not left in a drag.
    if (drop && enter.isAccepted()) {
        QDropEvent event(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    }
    // Whether the enter was accepted is the answer. A later failure to load, such as a missing
    // file, does not change it.
    return enter.isAccepted();
}

} // namespace

class DropTest final : public QObject {
    Q_OBJECT

private slots:
    // A new fixture and window for each test function and each data row, so one drop cannot leave
    // a loaded project behind for the next.
    void init()
    {
        mFixture = std::make_unique<WindowFixture>();
        mFixture->NewWindow();
    }

    // Resetting destroys the window before the next init makes another.
    void cleanup() { mFixture.reset(); }

    void projectFilesAreTakenOthersRefused_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("taken");
        const auto file = [](const char *path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
        // Taken whatever the case of the extension, for a project or a group, and when any one of
        // several files is a project. A member file, a file named vbp with no extension, a web
        // address and an empty list are all refused. None of these paths has to exist.
        QTest::newRow("project") << QList<QUrl>{file("/tmp/a/Demo.vbp")} << true;
        QTest::newRow("project, upper case") << QList<QUrl>{file("/tmp/a/DEMO.VBP")} << true;
        QTest::newRow("project group") << QList<QUrl>{file("/tmp/a/Demo.vbg")} << true;
        QTest::newRow("a project among other files")
            << QList<QUrl>{file("/tmp/a/notes.txt"), file("/tmp/a/Demo.vbp")} << true;
        QTest::newRow("a member file") << QList<QUrl>{file("/tmp/a/modMain.bas")} << false;
        QTest::newRow("no extension") << QList<QUrl>{file("/tmp/a/vbp")} << false;
        QTest::newRow("a web address") << QList<QUrl>{QUrl("https://example.org/Demo.vbp")} << false;
        QTest::newRow("no files") << QList<QUrl>{} << false;
    }

    void projectFilesAreTakenOthersRefused()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, taken);
        // With drop false, nothing is loaded, and only whether the window takes the drag is
        // checked.
        QCOMPARE(DragOverTree(mFixture->Window(), *DraggedUrls(urls), false), taken);
    }

    void droppedProjectLoadsAndReplacesTheShownOne()
    {
        TempProject first;
        first.Write("First.vbp", "Module=modA; a.bas\n");
        first.Write("a.bas", "Public Sub Main()\nEnd Sub\n");
        TempProject second;
        second.Write("Second.VBP", "Module=modB; b.bas\n");
        second.Write("b.bas", "Public Sub Other()\nEnd Sub\n");

        // Two projects dropped in turn. After each one, only that project's single procedure must
        // be present, so the second replaces the first rather than being added to it.
        const std::pair<QString, QString> drops[] = {{first.Path("First.vbp"), "modA.Main"},
                                                     {second.Path("Second.VBP"), "modB.Other"}};
        for (const auto &[path, procedure] : drops) {
            const auto data = DraggedUrls({QUrl::fromLocalFile(path)});
            bool taken = false;
            // The drag runs inside WaitForLoad, so the load the drop starts is waited for. The
            // result is carried out of the lambda by reference.
            QVERIFY(WaitForLoad(mFixture->Window(), [&] { taken = DragOverTree(mFixture->Window(), *data, true); }));
            QVERIFY(taken);
            QCOMPARE(mFixture->Window().windowTitle(), QDir::toNativeSeparators(path));
            QCOMPARE(mFixture->Window().InfoText(), QString("プロジェクト読込完了"));
            QCOMPARE(mFixture->Window().Project().procedures.Count(), 1);
            QVERIFY(mFixture->Window().Project().procedures.Contains(procedure));
        }
    }

    void droppedGroupShowsEachProjectWithTheStartupProjectInBold()
    {
        TempProject files;
        const QString group = files.Path(WriteSampleGroup(files));
        const auto data = DraggedUrls({QUrl::fromLocalFile(group)});
        bool taken = false;
        QVERIFY(WaitForLoad(mFixture->Window(), [&] { taken = DragOverTree(mFixture->Window(), *data, true); }));
        QVERIFY(taken);
        QCOMPARE(mFixture->Window().windowTitle(), QDir::toNativeSeparators(group));
        QVERIFY(mFixture->Window().IsProjectLoaded());
        // The missing fourth project is the one problem; the others are shown in the group's order.
        QCOMPARE(mFixture->Window().Project().problems.size(), 1);
        const ProjectTreeModel *model = TreeModel(mFixture->Window());
        QCOMPARE(model->rowCount(), 4);
        const QTreeView *view = TreeView(mFixture->Window());
        for (int row = 0; row < 4; ++row) {
            const QModelIndex project = model->index(row, 0);
            QCOMPARE(model->parent(project), QModelIndex());
            // Only the first row, the startup project, is in bold.
            QCOMPARE(project.data(Qt::FontRole).value<QFont>().bold(), row == 0);
            QVERIFY(view->isExpanded(project));
            QVERIFY(view->isExpanded(model->index(3, 0, project))); // its files
        }
        // Row 1 holds Lib.vbp, following the order in the group file.
        QCOMPARE(model->index(1, 0).data().toString(), QString("Lib.vbp"));
        QVERIFY(mFixture->Window().Action("actSaveText")->isEnabled());
    }

    void droppedMissingFileLoadsNothing()
    {
        TempProject files;
        for (const QString &path : {files.Path("Missing.vbg"), files.Path("Missing.vbp")}) {
            const auto data = DraggedUrls({QUrl::fromLocalFile(path)});
            bool taken = false;
            // The drag is still taken, because acceptance looks only at the extension. The load
            // then fails, so WaitForLoad reports false.
            QVERIFY(!WaitForLoad(mFixture->Window(), [&] { taken = DragOverTree(mFixture->Window(), *data, true); }));
            QVERIFY(taken);
            QVERIFY(!mFixture->Window().IsProjectLoaded());
            // With nothing loaded, the title falls back to the window's description.
            QCOMPARE(mFixture->Window().windowTitle(), mFixture->Window().Description());
        }
    }

private:
    std::unique_ptr<WindowFixture> mFixture;
};

KESTRUNE_WINDOW_TEST_MAIN(DropTest)
#include "DropTest.moc"
