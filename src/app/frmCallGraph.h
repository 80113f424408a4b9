#pragma once

#include "graph/CallGraph.h"
#include "graph/GraphRenderer.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <memory>

class GraphLayoutJob;
class PromptBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSvgRenderer;
class QToolButton;
struct LoadedProject;

// The call graph of one procedure in a window of its own: its callers some levels up and its
// callees as many levels down, one box a procedure, laid out left to right by Graphviz in a child
// process, so that the window never waits for it: a new graph, a close or the end of the program
// kill a layout still running. A layout that takes longer than its budget is given up for a plain
// layout in columns by level (LayeredLayout), with a note. A click on a box asks for that
// procedure to be selected in the main window; the picture can be saved as SVG, PNG or DOT.
class frmCallGraph final : public QDialog {
    Q_OBJECT

public:
    frmCallGraph(PromptBox &prompts, QWidget *parent = nullptr);
    ~frmCallGraph() override;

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
    QByteArray Svg() const { return mSvg; }
    // The boxes drawn, by their element ids ("p12"), and where each is in the window's picture.
    QStringList BoxIds() const;
    QRectF BoxRect(const QString &id) const;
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
    void ShowPicture(const QByteArray &svg);
    void Export();
    void Clicked(const QPointF &at);

    PromptBox &mPrompts;
    const LoadedProject *mProject = nullptr;
    int mProcedure = -1;
    int mDepth;
    CallGraph mGraph;
    QString mDot;
    QByteArray mSvg;
    QStringList mBoxIds;
    std::unique_ptr<QSvgRenderer> mRenderer;
    GraphLayoutJob *mLayout = nullptr;
    QTimer mBudget;
    int mBudgetMs = kLayoutBudgetMs;
    bool mTookTooLong = false;
    QLabel *lblTitle = nullptr;
    QToolButton *cmdDeeper = nullptr;
    QToolButton *cmdShallower = nullptr;
    QPushButton *cmdSave = nullptr;
    QString mLayoutError;
    QScrollArea *mScroll = nullptr;
    QWidget *mPicture = nullptr;
};
