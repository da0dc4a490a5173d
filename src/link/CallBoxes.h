#pragma once

#include "common/Dialogs.h"

#include <QList>

#include <functional>

namespace jvane {

// The program's boxes as a network client's call meets them. A client gives up on a call after
// 25 s, and an operator may leave a box open for much longer, so no box may stand between a
// call and its answer:
// - a box that only tells (OK alone) raised while a call runs is kept, and shown once the call's
//   answer has gone out; it then stands until the operator closes it, as any box does;
// - a box that asks (other buttons, a file dialog, a password) decides what the call does next
//   and so cannot wait: the call is answered first, then the box shows at once.
// Outside a call every box shows at once. It sits over the window's other layer of boxes, so
// what that does as a box comes up (the box counts as work, the normal pointer, the input kept
// for after the status check dropped) is done when the box really shows.
class CallBoxes : public Dialogs {
public:
    explicit CallBoxes(Dialogs &boxes) : boxes_(boxes) {}

    // One call under way, for its lifetime: its boxes as said above. `answerFirst` answers the
    // call before a box that asks shows. Calls never run inside one another.
    class Call {
    public:
        Call(CallBoxes &boxes, std::function<void()> answerFirst);
        // Kept boxes not shown by then are dropped with the call: the caller shows them.
        ~Call();
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;

        // Once the call's answer is out: the boxes kept, in the order they were raised, each
        // until the operator closes it. Boxes raised from now on show at once.
        void showKept();

    private:
        friend class CallBoxes;
        CallBoxes &boxes_;
        std::function<void()> answerFirst_;
        QList<Box> kept_;
    };

    using Dialogs::message;
    void openOver(QWidget *window) override { boxes_.openOver(window); }
    Answer message(const Box &box) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    std::optional<QString> password(const Box &box, int maxLength) override;

private:
    // Before a box that asks: the call is answered and what it kept is shown.
    void beforeQuestion();

    Dialogs &boxes_;
    Call *call_ = nullptr;
};

} // namespace jvane
