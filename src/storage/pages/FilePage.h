#pragma once

#include "ui/Page.h"

#include <QWidget>

#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace jvane {

struct PanelState;
class ButtonArray;
class ErrorReporter;

// The File page (pic_1): the five buttons cmdFile_0..4 ("Open", "Save", "Delete", "Options",
// "Default") and their five panels pic_201..pic_205 stacked in one place. The page shows the
// panels and paints the buttons; the settings storage fills and serves the Open, Save and Delete
// panels (listing, recall, save, delete), and the Change Version function sits in the Options
// panel's slot. Shown by its page button, it opens the Open panel; the keyboard types into it.
class FilePage : public QWidget, public Page {
    Q_OBJECT
public:
    // `errors`: the common error box, for what a button's handler raises.
    FilePage(PanelState &state, ErrorReporter &errors, std::function<void(bool)> showKeyboard,
             QWidget *parent = nullptr);

    // The Click handler of cmdFile: the installed handler when there is one, else showPanel.
    void cmdFile_Click(int index);
    // Replaces what cmdFile_Click does (the settings storage's listing handlers).
    void setHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

    // Highlights cmdFile(index), shows its panel, and the keyboard in front of the Save and
    // Options panels only; emits panelShown.
    void showPanel(int index);
    // The Delete panel wants the keyboard (a protected file is chosen) or no longer does.
    void setDeleteKeyboard(bool wanted);

    QWidget *widget() override { return this; }
    Rules rules() const override { return Rules{true, false, true}; }
    void shown() override { cmdFile_Click(0); }
    void paint(const ColorValues &colors) override;

    QPushButton *cmdFile(int index) const;
    QWidget *panel(int index) const;       // 0..4: pic_201..pic_205
    QRadioButton *optColors(int index) const;
    // The place in the Options panel where the Change Version boxes and button go.
    QWidget *changeVersionSlot() const { return changeVersionSlot_; }
    // The Default panel's frames, which the converter's hardware preset buttons fill.
    QGroupBox *fraSaveHardwarePresets() const { return saveHardwarePresets_; }
    QGroupBox *fraRecallHardwarePresets() const { return recallHardwarePresets_; }
    // The Options panel's "Read Box Parameters", which the converter's read-back runs.
    QPushButton *cmdReadRemote() const { return cmdReadRemote_; }
    // The Open, Save and Delete panels' own buttons ("Recall", "Save", "Delete"), which the page
    // paints in the button colour with its own.
    void setPanelButtons(std::vector<QPushButton *> buttons) { panelButtons_ = std::move(buttons); }

Q_SIGNALS:
    void panelShown(int index);
    // A colour scheme button was clicked (0, 1, 2).
    void optColorsClicked(int index);

private:
    // The keyboard follows the panel shown, and only while this page is the one in view: a
    // handler that ends here after a box (a save answered once the network lock-out had shown
    // another page) must not draw the keyboard over that page, where its keys reach no box.
    // A page switch hides the keyboard itself; while this page is not shown nothing is touched,
    // as the keyboard then belongs to the page in view.
    void followPanel();

    PanelState &state_;
    ErrorReporter &errors_;
    std::function<void(bool)> showKeyboard_;
    std::function<void(int)> handler_;
    ButtonArray *cmdFile_;
    QWidget *panels_[5];
    QRadioButton *optColors_[3];
    QWidget *changeVersionSlot_;
    QGroupBox *saveHardwarePresets_ = nullptr;
    QGroupBox *recallHardwarePresets_ = nullptr;
    QPushButton *cmdReadRemote_ = nullptr;
    std::vector<QPushButton *> panelButtons_;
    int panelShown_ = -1;
    bool deleteKeyboard_ = false;
};

} // namespace jvane
