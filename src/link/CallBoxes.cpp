/*
 * A Call registers itself as the current call when built and unregisters when destroyed or when it
 * shows its boxes. While a call is current, OK-only messages are queued on it and answered Ok at
 * once. Any other box, file dialog or password first answers the call and shows the queued boxes,
 * then shows itself.
 */
#include "link/CallBoxes.h"

#include <utility>

namespace jvane {

CallBoxes::Call::Call(CallBoxes &boxes, std::function<void()> answerFirst)
    : boxes_(boxes), answerFirst_(std::move(answerFirst))
{
    boxes_.call_ = this;
}

CallBoxes::Call::~Call()
{
    if (boxes_.call_ == this)
        boxes_.call_ = nullptr;
}

void CallBoxes::Call::showKept()
{
    if (boxes_.call_ == this)
        boxes_.call_ = nullptr;
    // Taken first: a box shown here may be followed by more work that raises boxes of its own.
    const QList<Box> kept = std::exchange(kept_, {});
    for (const Box &box : kept)
        boxes_.boxes_.message(box);
}

void CallBoxes::beforeQuestion()
{
    // The current call is cleared first, so boxes raised by answerFirst_ or by the kept boxes show
    // at once instead of being kept again.
    Call *call = std::exchange(call_, nullptr);
    if (!call)
        return;
    if (call->answerFirst_)
        call->answerFirst_();
    call->showKept();
}

Dialogs::Answer CallBoxes::message(const Box &box)
{
    if (call_ && box.buttons == Buttons::Ok) {
        call_->kept_.append(box);
        return Answer::Ok;
    }
    beforeQuestion();
    return boxes_.message(box);
}

QString CallBoxes::openFile(const FileRequest &request)
{
    beforeQuestion();
    return boxes_.openFile(request);
}

QString CallBoxes::saveFile(const FileRequest &request)
{
    beforeQuestion();
    return boxes_.saveFile(request);
}

std::optional<QString> CallBoxes::password(const Box &box, int maxLength)
{
    beforeQuestion();
    return boxes_.password(box, maxLength);
}

} // namespace jvane
