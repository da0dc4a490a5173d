#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace jvane {

class ChangeVersionCodes;
class Dialogs;
class ErrorReporter;
class RandomSource;
class WindowBusy;
struct PanelState;

// The protected Change Version entry: a typed module configuration replaces the one the panel
// assumes (ModuleConfig) and goes into the model's stored screen state, once the operator has
// answered the challenge shown in txt204c with the matching access code.
class ChangeVersionWidget : public QWidget {
    Q_OBJECT
public:
    // `window`: the main window's lock, taken directly while the new configuration is checked
    // and stored. `storeJvaneVersion`: where an accepted configuration goes (Jvane_version of the
    // model's stored screen state).
    ChangeVersionWidget(PanelState &state, const ChangeVersionCodes &codes, RandomSource &random,
                        Dialogs &dialogs, ErrorReporter &errors, WindowBusy &window,
                        std::function<void(int)> storeJvaneVersion, QWidget *parent = nullptr);

    // Models 2 and 3 have no Change Version: only the challenge box stays.
    void setDeviceModel(int model);

    // Empties both entry boxes (the page does so each time it shows the panel).
    void clearEntries();

    // Draws a new challenge, shows it and makes its answer the accepted code. The page calls
    // it each time it shows the panel; every press of the button draws one too.
    void newChallenge();

    // The Click handler of cmdChangeJvaneVer (also the on-screen keyboard's Enter).
    void cmdChangeJvaneVer_Click();

    QLineEdit *txt204a() const { return txt204a_; }
    QLineEdit *txt204b() const { return txt204b_; }
    QLineEdit *txt204c() const { return txt204c_; }
    QPushButton *cmdChangeJvaneVer() const { return cmdChangeJvaneVer_; }

private:
    void entryChanged();
    void change();

    PanelState &state_;
    const ChangeVersionCodes &codes_;
    RandomSource &random_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    WindowBusy &window_;
    std::function<void(int)> storeJvaneVersion_;

    QLineEdit *txt204a_;
    QLineEdit *txt204b_;
    QLineEdit *txt204c_;
    QPushButton *cmdChangeJvaneVer_;
};

} // namespace jvane
