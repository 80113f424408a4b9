#pragma once

#include <QObject>

class PromptBox;
class QWidget;

// Whether a long operation (a load, a report save) runs beside the window. Every part asks it
// before it acts, and the question whether to stop is asked here, for the cancel button and for
// the close box alike.
class BusyState final : public QObject {
    Q_OBJECT

public:
    BusyState(PromptBox &prompts, QWidget &owner);

    bool IsBusy() const { return mBusy; }
    // The user has confirmed a stop of the running operation.
    bool StopRequested() const { return mStopRequested; }
    // Set when the real work starts, cleared when it ends, finished or stopped.
    void Begin();
    void End();
    // Asks the user whether to stop; a yes while still busy sends StopConfirmed.
    void AskToStop();
    // What the window says when work ran out of memory.
    static QString OutOfMemoryText() { return tr("メモリが足りません"); }

signals:
    // Busy or not: what a running operation refuses is usable again when it ends.
    void Changed(bool busy);
    void StopConfirmed();

private:
    PromptBox &mPrompts;
    QWidget &mOwner;
    bool mBusy = false;
    bool mStopRequested = false;
    bool mAskingToStop = false;
};
