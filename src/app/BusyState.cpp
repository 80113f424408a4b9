#include "app/BusyState.h"

#include "widgets/PromptBox.h"

#include <QWidget>

BusyState::BusyState(PromptBox &prompts, QWidget &owner) : QObject(&owner), mPrompts(prompts), mOwner(owner) {}

void BusyState::Begin()
{
    mStopRequested = false;
    mBusy = true;
    emit Changed(true);
}

void BusyState::End()
{
    // The operation ended while the user was asked whether to stop it: the question has no point.
    if (mAskingToStop)
        mPrompts.CloseMessage();
    mBusy = false;
    emit Changed(false);
}

void BusyState::AskToStop()
{
    mAskingToStop = true;
    const int answer =
        mPrompts.ShowMessage(&mOwner, tr("処理中です。中止しますか？"), PromptBox::kYesNo | PromptBox::kIconQuestion);
    mAskingToStop = false;
    if (answer != PromptBox::kIdYes || !mBusy)
        return;
    mStopRequested = true;
    emit StopConfirmed();
}
