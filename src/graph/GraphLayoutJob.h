#pragma once

#include "graph/GraphRenderer.h"

#include <QObject>
#include <QString>

#include <memory>

class QProcess;

// Lays a graph out with Graphviz in a child process, which can be stopped at any moment.
//
// Why a process and not a thread: Graphviz cannot be interrupted within a call and keeps global
// state, so a layout on a thread that is no longer wanted would run on to its end, every later
// layout would wait behind it, and the program could not end cleanly before it did. A child is
// killed: its processor and memory come back at once, and nothing waits. The child is this very
// program run again (no other file to install or find); it recognises what it is asked before its
// own main function runs, lays out the DOT text it reads and writes the layout and the SVG.
class GraphLayoutJob final : public QObject {
    Q_OBJECT

public:
    explicit GraphLayoutJob(QObject *parent = nullptr);
    // A layout still running is killed.
    ~GraphLayoutJob() override;

    // Starts laying out the DOT text; a layout still running is abandoned first.
    void Start(const QString &dot);
    // Kills the layout running, if any; Finished is not emitted for it.
    void Abandon();
    bool Running() const;
    // The child of the layout running, 0 when none.
    qint64 ProcessId() const;

    // Lays out in a child and waits at most budgetMs milliseconds for it; past that the child is
    // killed and timedOut (when given) set.
    static GraphRenderer::Result RenderWithin(const QString &dot, int budgetMs, bool *timedOut = nullptr);
    // What a child wrote, taken apart; an answer cut short or garbled is an error, not a picture.
    static GraphRenderer::Result ReadAnswer(const QByteArray &answer);

signals:
    // The layout started last is done, with its picture or why there is none.
    void Finished(const GraphRenderer::Result &result);

private:
    void OnEnded();

    std::unique_ptr<QProcess> mProcess;
    quint64 mRun = 0; // counts the layouts started and abandoned, so that a late answer is known
};
