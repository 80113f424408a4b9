#pragma once

#include "graph/GraphRenderer.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QStringList>

#include <memory>

class PromptBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSvgRenderer;
class QToolButton;
struct LoadedProject;

// The call graph of one procedure in a window of its own: its callers some levels up and its
// callees as many levels down, one box a procedure, laid out left to right by Graphviz (on a worker
// thread, so the window never waits for it). A click on a box asks for that procedure to be
// selected in the main window; the picture can be saved as SVG, PNG or DOT.
class frmCallGraph final : public QDialog {
    Q_OBJECT

public:
    frmCallGraph(PromptBox &prompts, QWidget *parent = nullptr);
    ~frmCallGraph() override;

    // Shows the graph of the procedure-list item of the project, which must stay until Forget.
    void ShowGraph(const LoadedProject &project, int procedure);
    // The project is going away: the window closes and lets go of it.
    void Forget();
    // Levels up and down, from 1; the +/- buttons change it.
    void SetDepth(int depth);
    int Depth() const { return mDepth; }

    QString Dot() const { return mDot; }
    QByteArray Svg() const { return mSvg; }
    // The boxes drawn, by their element ids ("p12"), and where each is in the window's picture.
    QStringList BoxIds() const;
    QRectF BoxRect(const QString &id) const;
    // Saves the picture; the file's extension (svg, png, dot) says how. Empty when written,
    // otherwise why not.
    QString SaveAs(const QString &path) const;

signals:
    // The user clicked the box of a procedure-list item.
    void ProcedureChosen(int procedure);
    // A new picture is shown.
    void GraphShown();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Every text of the window again, in the language installed now.
    void Retranslate();
    // The procedure, the depth and the boxes, and why the picture is missing if it is.
    void ShowTitle();

    void Lay();
    void OnLaidOut();
    void Export();
    void Clicked(const QPointF &at);

    PromptBox &mPrompts;
    const LoadedProject *mProject = nullptr;
    int mProcedure = -1;
    int mDepth;
    QString mDot;
    QByteArray mSvg;
    QStringList mBoxIds;
    std::unique_ptr<QSvgRenderer> mRenderer;
    QFutureWatcher<GraphRenderer::Result> mLayout;
    int mGeneration = 0;
    QLabel *lblTitle = nullptr;
    QToolButton *cmdDeeper = nullptr;
    QToolButton *cmdShallower = nullptr;
    QPushButton *cmdSave = nullptr;
    QString mLayoutError;
    QScrollArea *mScroll = nullptr;
    QWidget *mPicture = nullptr;
};
