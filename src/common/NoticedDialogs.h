#pragma once

#include "common/Dialogs.h"

#include <functional>
#include <utility>

namespace jvane {

// The program's boxes, each announced before it shows: the window drops the input it was
// keeping for after the status check once a box has come between.
class NoticedDialogs : public Dialogs {
public:
    NoticedDialogs(Dialogs &boxes, std::function<void()> beforeBox) : boxes_(boxes), beforeBox_(std::move(beforeBox)) {}

    using Dialogs::message;
    Answer message(const Box &box) override
    {
        beforeBox_();
        return boxes_.message(box);
    }
    QString openFile(const FileRequest &request) override
    {
        beforeBox_();
        return boxes_.openFile(request);
    }
    QString saveFile(const FileRequest &request) override
    {
        beforeBox_();
        return boxes_.saveFile(request);
    }
    std::optional<QString> password(const Box &box, int maxLength) override
    {
        beforeBox_();
        return boxes_.password(box, maxLength);
    }

private:
    Dialogs &boxes_;
    std::function<void()> beforeBox_;
};

} // namespace jvane
