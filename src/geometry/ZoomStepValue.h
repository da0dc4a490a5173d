#pragma once

#include "geometry/ScrollBarModel.h"
#include "geometry/StepRules.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace jvane {

class ErrorReporter;
class RepeatEngine;
struct PanelState;

namespace geometry {

// The zoom step of the arrows: the bar ZoomVal (1 to 1000, ZoomStep follows it), its read-out
// lblZoomVal, and the six step buttons ZoomValP1..3 / ZoomValM1..3 (codes 0 to 5), each a
// single step of the largest size that fits. Nothing of this is sent to the converter.
class ZoomStepValue : public QObject {
    Q_OBJECT
public:
    ZoomStepValue(PanelState &state, ErrorReporter &errors, RepeatEngine &repeat, QObject *parent = nullptr);

    ScrollBarModel &ZoomVal() { return bar_; }
    StepControl &control() { return step_; }
    const QString &lblZoomVal() const { return label_; }

    // The bar's handlers: Change shows the factor step (Value / 1000), Scroll the position.
    void ZoomVal_Change();
    void ZoomVal_Scroll();
    // A step made (a button or the repeat): the factor step shown, ZoomStep the new Value.
    void shownAfterStep(qint32 value);

    // The stored ZoomStep as the bar can hold it, by the push's rule: a step that is no number
    // or lies outside 1 to 1000 becomes DefaultStep. Returns the line that says so (empty when
    // nothing changed), for the caller to report once.
    QStringList mendStored();

    static constexpr double DefaultStep = 100;

    // Step buttons by code: 0 "+", 1 ">", 2 ">>", 3 "-", 4 "<", 5 "<<". The mouse button, shift
    // state and position are not looked at.
    void MouseDown(int code);
    void MouseUp();

Q_SIGNALS:
    void lblZoomValChanged(const QString &text);

private:
    void show(const QString &text, qint32 value);

    PanelState &state_;
    ErrorReporter &errors_;
    RepeatEngine &repeat_;
    ScrollBarModel bar_;
    ScrollBarStep step_{bar_};
    QString label_ = QStringLiteral("100");
};

// Captions of the zoom step buttons by code.
inline constexpr const char *ZoomStepCaptions[6] = {"+", ">", ">>", "-", "<", "<<"};
inline constexpr const char *ZoomStepNames[6] = {"ZoomValP1", "ZoomValP2", "ZoomValP3",
                                                 "ZoomValM1", "ZoomValM2", "ZoomValM3"};

} // namespace geometry
} // namespace jvane
