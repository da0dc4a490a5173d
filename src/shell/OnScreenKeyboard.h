#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace jvane {

struct PanelState;
class ErrorReporter;
struct ColorValues;

// The on-screen keyboard (the panel pic_100 with the 45 keys AlphaKey_0 .. AlphaKey_44).
// It types into the box named by KeyboardTarget. A box becomes the target when it gains or
// loses the focus; keys never take the focus, so the caret stays where the operator works.
// Keys reach the target only while that box is on the page shown, and Enter runs the box's
// action only while the action's button is enabled.
class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    static constexpr int KeyCount = 45;

    OnScreenKeyboard(PanelState &state, ErrorReporter &errors, QWidget *parent = nullptr);

    // A box the keyboard can type into. `enterButton` (may be null) is the button whose action
    // Enter runs; `enter` is that action.
    void addTarget(const QString &name, QLineEdit *box, QAbstractButton *enterButton,
                   std::function<void()> enter);

    QPushButton *AlphaKey(int index) const;
    int LastKeyPressed() const { return lastKeyPressed_; }

    // The key routine: applies one key caption to the target box.
    void WriteText(const QString &sKeypress);

    // Handlers of the keys.
    void AlphaKey_Click(int index);
    void AlphaKey_MouseMove(int index);
    // All keys back to their normal look (the pointer left the keys for a page or button).
    void ResetKeys();
    // A colour scheme is in force: every key in the key colour.
    void paint(const ColorValues &colors);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target {
        QPointer<QLineEdit> box;
        QPointer<QAbstractButton> enterButton;
        std::function<void()> enter;
    };

    void paintKey(int index, const QString &color, int pointSize);
    bool onPageShown(const QLineEdit *box) const;

    PanelState &state_;
    ErrorReporter &errors_;
    QPushButton *keys_[KeyCount];
    QHash<QString, Target> targets_;
    QHash<QObject *, QString> targetOfBox_;
    int lastKeyPressed_ = 0;
};

} // namespace jvane
