#pragma once

#include "common/AppError.h"
#include "video/VideoServices.h"

#include <QObject>
#include <QStringList>

#include <array>

namespace jvane {

struct SettingsMirror;

// One axis of the filters: the strength buttons (cmdVfilter 1..21, strength = index - 11), the
// type buttons (cmdVfilterType 0..3), the Main page read-outs and the command that sets both.
// The two axes are twins; the names below are the vertical ones.
class FilterAxis : public QObject {
    Q_OBJECT
public:
    enum class Axis { Vertical, Horizontal };

    static constexpr int FirstStrengthIndex = 1;
    static constexpr int LastStrengthIndex = 21;
    static constexpr int StrengthIndexOffset = 11;
    static constexpr int TypeCount = 4;
    static constexpr int DefaultStrength = 0;
    static constexpr int DefaultType = 1;

    FilterAxis(Axis axis, const VideoServices &services, QObject *parent = nullptr);

    Axis axis() const { return axis_; }
    // "-10" .. "10" for the indexes 1 .. 21.
    static QString strengthCaption(int index);
    // "Cut-Off", "Roll-Off", "Peak-1", "Peak-2".
    static QString typeCaption(int index);

    // Handlers: each traps its own errors with the common error box.
    void cmdVfilter_Click(int index);
    void cmdVfilter_Do();
    void cmdVfilterType_Click(int index);

    // The push's step: the remembered type button goes back to 0 when it names none, then the
    // type handler runs with the mirror's type (inside the push's batch: display only).
    void runForPush();

    // Brings the mirror's strength and type to values a button exists for: a strength that is
    // not a whole number from -10 to 10 is rounded or replaced by 0, a type outside 0..3 by 1.
    // Returns one line per value changed (empty members are the stored defaults, not reported).
    QStringList mendStored();

    // What the page and the Main page show.
    QString strengthReadout() const { return strengthReadout_; }  // lblVFilter
    QString typeReadout() const { return typeReadout_; }          // lblVFType
    QString strengthColor(int index) const;                        // cmdVfilter(index)
    QString typeColor(int index) const;                            // cmdVfilterType(index)
    int selectedStrength() const { return selectedStrength_; }     // SelectedVFilter
    int selectedType() const { return selectedType_; }             // SelectedVFilterType

    // Paints every button of the axis in the scheme's colours: the remembered selections in the
    // selected colour, the rest in the normal one. Before the first choice (the push makes one)
    // no button is shown selected.
    void paint();

    // The common error box, for the views' own slots.
    void onError(const AppError &e);

Q_SIGNALS:
    void displayChanged();

private:
    QVariant &value() const;
    QVariant &type() const;
    QString axisName() const;
    void strengthClick(int index);
    void filterDo();
    void typeClick(int index);
    void reportMended(const QStringList &lines);

    Axis axis_;
    VideoServices services_;
    int selectedStrength_ = 0;
    int selectedType_ = 0;
    bool chosen_ = false;
    QString strengthReadout_;
    QString typeReadout_;
    std::array<QString, LastStrengthIndex + 1> strengthColors_;
    std::array<QString, TypeCount> typeColors_;
};

// Reports values the program had to mend in one box, with those the readers of the mirror have
// noted in the state and not yet shown (nothing when there are none).
void reportMendedValues(Dialogs &dialogs, PanelState &state, const QStringList &lines = {});

} // namespace jvane
