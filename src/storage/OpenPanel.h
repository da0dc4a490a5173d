#pragma once

#include "storage/FilePanel.h"

namespace jvane {

class SettingFileRecall;

// The Open panel: List201, the locked name box txt201 and "&Recall".
class OpenPanel : public FilePanel {
    Q_OBJECT
public:
    OpenPanel(WindowBusy &window, SettingFileRecall &recall) : FilePanel(window), recall_(recall) {}

    const QString &txt201() const { return txt201_; }
    bool cmdRecallEnabled() const { return cmdRecallEnabled_; }

    // A name chosen in the list becomes the name to recall.
    void List201_Click(int index);
    void cmdRecall_Click();

    // A listing's end: the list refilled, the current file shown selected, the name box empty.
    void fill(const FileListing &listing);

private:
    void setTxt201(const QString &text);

    SettingFileRecall &recall_;
    QString txt201_;
    qint64 chosen_ = -1;
    bool cmdRecallEnabled_ = false;
};

} // namespace jvane
