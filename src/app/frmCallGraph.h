#pragma once

#include "graph/CallGraph.h"
#include "graph/GraphDrawing.h"
#include "graph/GraphRenderer.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

class GraphLayoutJob;
class PromptBox;
class QAction;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QToolButton;
struct LoadedProject;

// The call graph of one procedure in a window of its own: its callers some levels up and its
// callees as many levels down, one box a procedure, laid out left to right by Graphviz in a child
// process, so that the window never waits for it: a new graph, a close or the end of the program
// kill a layout still running. A layout that takes longer than its budget is given up for a plain
// layout in columns by level (LayeredLayout), with a note; so is every layout of a build without
// Graphviz. The window draws the laid-out boxes and arrows itself, in its own font; Graphviz's SVG
// is kept for saving. A new picture opens fitted to the
// window, or, when the whole of it would be too small to read, at the smallest size that reads
// with the graph's procedure in the middle; Ctrl+wheel, Ctrl+plus and Ctrl+minus zoom, 全体表示
// shows it all. A click on a box marks it and asks for that procedure to be selected in the main
// window; the picture can be saved as SVG, PNG or DOT.
class frmCallGraph final : public QDialog {
    Q_OBJECT

public:
    frmCallGraph(PromptBox &prompts, QWidget *parent = nullptr);
    ~frmCallGraph() override;

    // The picture's scale: at most kMostZoom, at least kLeastZoom; a new picture is not shown
    // smaller than kReadableZoom unless 全体表示 asks for it.
    static constexpr qreal kLeastZoom = 0.05;
    static constexpr qreal kReadableZoom = 0.6;
    static constexpr qreal kMostZoom = 4.0;
    // One step of the zoom commands and of the wheel.
    static constexpr qreal kZoomStep = 1.25;

    // How long Graphviz may take before the plain layout is shown instead.
    static constexpr int kLayoutBudgetMs = 1500;
    void SetLayoutBudget(int milliseconds) { mBudgetMs = milliseconds; }

    // Shows the graph of the procedure-list item of the project, which must stay until Forget.
    void ShowGraph(const LoadedProject &project, int procedure);
    // The project is going away: the window closes and lets go of it.
    void Forget();
    // Levels up and down, from 1; the +/- buttons change it.
    void SetDepth(int depth);
    int Depth() const { return mDepth; }

    QString Dot() const { return mDot; }
    // Whether a layout is still being waited for.
    bool LayingOut() const;
    // Whether the picture shown is the plain layout, Graphviz having taken too long.
    bool TookTooLong() const { return mTookTooLong; }
    // The picture as saved.
    QByteArray Svg() const { return mSvg; }
    // The boxes drawn, by their element ids ("p12"), and where each is seen, in the coordinates of
    // the picture's viewport ("picGraph").
    QStringList BoxIds() const;
    QRectF BoxRect(const QString &id) const;
    // Where the whole picture is seen, in the same coordinates.
    QRectF PictureRect() const;
    // The box clicked last in this picture, or an empty string.
    QString MarkedBox() const { return mMarked; }
    qreal Zoom() const { return mZoom; }
    // Scales the picture, keeping the point of the viewport at anchor where it is (the middle of
    // the viewport when anchor is null).
    void SetZoom(qreal zoom, QPointF anchor = QPointF(-1, -1));
    // The whole picture in the window (never larger than its own size).
    void ShowWhole();
    // Saves the picture; the file's extension (svg, png, dot) says how. Empty when written,
    // otherwise why not.
    QString SaveAs(const QString &path) const;

    // A close (or Esc) gives up the layout running: nothing would show it.
    void done(int result) override;

signals:
    // The user clicked the box of a procedure-list item.
    void ProcedureChosen(int procedure);
    // A new picture is shown.
    void GraphShown();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Every text of the window again, in the language installed now.
    void Retranslate();
    // The procedure, the depth and the boxes, and why the picture is missing if it is.
    void ShowTitle();

    void Lay();
    void OnLaidOut(const GraphRenderer::Result &result);
    void OnBudgetPassed();
    void ShowStandIn();
    void ShowPicture(const GraphDrawing &drawing, const QByteArray &svg);
    void Export();
    void Clicked(const QPointF &at);
    // The scale at which the whole picture fits the viewport.
    qreal WholeZoom() const;
    // Scrolls so that the graph's procedure is in the middle of the viewport.
    void CentreOnProcedure();
    bool eventFilter(QObject *watched, QEvent *event) override;

    PromptBox &mPrompts;
    const LoadedProject *mProject = nullptr;
    int mProcedure = -1;
    int mDepth;
    CallGraph mGraph;
    QString mDot;
    QByteArray mSvg;
    GraphDrawing mDrawing;
    QStringList mBoxIds;
    GraphLayoutJob *mLayout = nullptr;
    QTimer mBudget;
    int mBudgetMs = kLayoutBudgetMs;
    bool mTookTooLong = false;
    bool mWithoutGraphviz = false;
    QLabel *lblTitle = nullptr;
    QLabel *lblDepth = nullptr;
    QToolButton *cmdDeeper = nullptr;
    QToolButton *cmdShallower = nullptr;
    QPushButton *cmdSave = nullptr;
    QAction *actZoomIn = nullptr;
    QAction *actZoomOut = nullptr;
    QAction *actWhole = nullptr;
    qreal mZoom = 1.0;
    QString mMarked;
    QString mLayoutError;
    QGraphicsScene *mScene = nullptr;
    QGraphicsView *mView = nullptr;
};
