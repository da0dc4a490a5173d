#pragma once

#include "common/Dialogs.h"
#include "ui/RealDialogs.h"

#include <QString>

class QWidget;

namespace jvane {

// The boxes of a screenshot run, where nobody sits at the screen: each box is photographed
// (box_01.png, ...) with its title and text added to boxes.txt (begun empty for each run), and
// answered with its default button, as an operator pressing Enter would. A box that comes back
// a third time running is answered No (or as Esc would), so a converter that never answers
// cannot keep the run from ending. File dialogs are cancelled.
class ScreenshotDialogs : public Dialogs {
public:
    explicit ScreenshotDialogs(QString folder);

    using Dialogs::message;
    void openOver(QWidget *window) override { parent_.set(window); }
    Answer message(const Box &box) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    // Photographed like a box and cancelled: nobody is there to type a password.
    std::optional<QString> password(const Box &box, int maxLength) override;

    // The button Enter presses: the first of the box.
    static Answer defaultAnswer(Buttons buttons);
    int pictures() const { return pictures_; }

private:
    // Saves the picture and the line in boxes.txt of a box shown now.
    void record(QWidget &shown, const Box &box, const char *answer);

    BoxParent parent_;
    QString folder_;
    int pictures_ = 0;
    QString lastBox_;
    int repeats_ = 0;
};

} // namespace jvane
