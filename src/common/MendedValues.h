#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace jvane {

class Dialogs;

// Values that could not be used as they stood (an unreadable cell of a stored row or a setting
// file, a bad answer of the converter, a setting no button can show): each reader replaces such a
// value by its field's default, keeps every good value beside it and notes the field here. The
// operation that read them shows them all in one box, so the operator hears once of everything
// that was mended.
class MendedValues {
public:
    // "<what> <found> <reason>: <used> is used."
    void add(const QString &what, const QVariant &found, const QString &reason, const QString &used);
    // A line worded by its own checker. A line already noted is not noted twice.
    void add(const QString &line);

    // The zoom factors the zoom arrows can reach (ZoomLimits.h).
    enum class ZoomAxis { Horizontal, Vertical };
    // `factor` when the arrows could reach it; otherwise (also Inf and NaN) 1.0, noted under
    // `what`.
    double zoomFactor(const QString &what, double factor, ZoomAxis axis);
    // Whether the arrows could reach `factor`; their range as a box words it ("0.1 to 8").
    static bool zoomReachable(double factor, ZoomAxis axis);
    static QString zoomRangeText(ZoomAxis axis);

    // Why a stored value cannot be taken as a number ("is not a number", "is not a finite
    // number"), or nothing when `out` holds it. Binary data is no number; an empty value is 0.
    static std::optional<QString> numberProblem(const QVariant &value, double &out);

    bool isEmpty() const { return lines_.isEmpty(); }
    const QStringList &lines() const { return lines_; }

    // One box, titled `title`, naming every value noted since the last box; afterwards nothing
    // is noted. No box when nothing was.
    void report(Dialogs &dialogs, const QString &title);

    // A value as a box shows it: texts quoted and cut after 60 characters, control characters
    // as blanks, numbers as the wire writes them, Inf and NaN by name, binary data by its size.
    static QString shown(const QVariant &value);
    // A text as a box shows it: quoted and cut after 60 characters.
    static QString shownText(const QString &text);

private:
    QStringList lines_;
};

} // namespace jvane
