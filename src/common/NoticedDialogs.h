#pragma once

#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/WindowBusy.h"

#include <utility>

namespace jvane {

// The window's boxes and file dialogs, every one of them shown the same way:
// - announced before it shows: the window drops the input it was keeping for after the status
//   check once a box has come between;
// - part of the program's work while it stands, so nothing of the program begins behind a box
//   (a network call, a status check) whatever raised it;
// - under the normal pointer: the panel waits for the operator, not for its work. The window
//   stays as locked as it was, and what goes on after the box gets the pointer it had back.
class NoticedDialogs : public Dialogs {
public:
    NoticedDialogs(Dialogs &boxes, WindowBusy &window) : boxes_(boxes), window_(window) {}

    void openOver(QWidget *window) override { boxes_.openOver(window); }

private:
    // Shows the box (or dialog) as the window's boxes stand.
    template <typename Show>
    auto standing(Show &&show)
    {
        window_.dropHeldInput();
        const WorkDepth::Scope asking;
        const WindowBusy::PointerScope answering(window_, false);
        return std::forward<Show>(show)();
    }

public:
    using Dialogs::message;
    Answer message(const Box &box) override
    {
        return standing([&] { return boxes_.message(box); });
    }
    QString openFile(const FileRequest &request) override
    {
        return standing([&] { return boxes_.openFile(request); });
    }
    QString saveFile(const FileRequest &request) override
    {
        return standing([&] { return boxes_.saveFile(request); });
    }
    std::optional<QString> password(const Box &box, int maxLength) override
    {
        return standing([&] { return boxes_.password(box, maxLength); });
    }

private:
    Dialogs &boxes_;
    WindowBusy &window_;
};

} // namespace jvane
