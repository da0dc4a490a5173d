#include "storage/SettingFileRecall.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "data/DataErrors.h"
#include "link/NetworkHost.h"
#include "storage/RecordCopy.h"
#include "storage/SettingFileClash.h"
#include "storage/SettingsRecord.h"
#include "storage/StoredGeometry.h"
#include "common/WindowBusy.h"

#include <cmath>

namespace jvane {

namespace {

const QString kSource = QStringLiteral("cmdRecall_Click");

AppError missingFile(const QString &name)
{
    // A client may send any name, a megabyte long: the box and the client's error show it
    // shortened, as the exchange files' boxes do.
    return {dataerr::NoCurrentRecord, QStringLiteral("There is no setting file named %1.").arg(RecordCopy::shownName(name)),
            kSource};
}

std::optional<double> number(const QVariant &value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    try {
        return toDouble(value);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

bool within10(const QVariant &stored, double total)
{
    const auto n = number(stored);
    return n && std::fabs(*n - total) <= 10;
}

} // namespace

SettingFileRecall::SettingFileRecall(PanelState &state, DataConnection &data, Dialogs &dialogs,
                                     ErrorReporter &errors, WindowBusy &window, FileStatus showFileStatus,
                                     std::function<void()> push, PageSwitch &pages)
    : state_(state), rows_(data), dialogs_(dialogs), errors_(errors), window_(window),
      showFileStatus_(std::move(showFileStatus)), push_(std::move(push)), pages_(pages)
{
}

bool SettingFileRecall::RecallSettings()
{
    try {
        SettingsMirror mirror = SettingsRecord::read(recordset_, state_.mirror, {}, state_.mended);
        // Pans and a window beyond the picture are named as the stored screen state's are.
        StoredGeometry::mend(mirror, state_.mended);
        state_.mirror = mirror;
        state_.PanSide = QStringLiteral("out");
        return true;
    } catch (const AppError &e) {
        failure_ = e;
        errors_.HandleError(e);
        return false;
    }
}

bool SettingFileRecall::cmdRecall_Click(const QString &txt201, qint64 chosenRowid)
{
    if (!txt201.isEmpty())
        state_.RecallName = txt201;
    else
        chosenRowid = -1;
    const QString name = state_.RecallName;
    failure_.reset();

    WindowBusy::LongHold busy(window_);
    try {
        recordset_ = chosenRowid >= 0 ? rows_.listed(chosenRowid, name) : rows_.named(name);
    } catch (const AppError &e) {
        // Nothing applied, pushed or shown; the box (and a client's error) say so.
        failure_ = notDoneBecause(e, settingFileNotDone(name, QStringLiteral("recalled")));
        errors_.HandleError(*failure_);
        return false;
    }

    bool applied = false;
    if (recordset_.hasCurrentRow()) {
        applied = RecallSettings();
    } else {
        // A name no row carries (a client may send any): said once, and never shown as the
        // current file.
        failure_ = missingFile(name);
        errors_.HandleError(*failure_);
    }

    guarded([&] { push_(); }, [&](const AppError &e) { errors_.HandleError(e); });

    if (applied) {
        state_.CurrentFileName = name;
        showFileStatus_(name);
    }
    // The push names what it had to mend; this is for a push that ended before its box.
    state_.mended.report(dialogs_, state_.ExeName.toUpper());
    if (!state_.NetworkClientAttached)
        guarded([&] { pages_.cmdMain_Click(0); }, [&](const AppError &e) { errors_.HandleError(e); });
    return applied;
}

void SettingFileRecall::recallByName(const QString &name)
{
    state_.RecallName = name;
    if (!cmdRecall_Click() && failure_)
        throw *failure_;
}

std::optional<QString> SettingFileRecall::recallByRgbTotals(double totalH, double totalV,
                                                            const QVariant &outFormat)
{
    const auto format = number(outFormat);
    if (!format)
        return std::nullopt;
    recordset_ = rows_.inListOrder();
    for (recordset_.MoveFirst(); !recordset_.isEOF(); recordset_.MoveNext()) {
        const auto rowFormat = number(recordset_.value(QStringLiteral("Output_Format")));
        if (!rowFormat || *rowFormat != *format || !within10(recordset_.value(QStringLiteral("Add_19")), totalH)
            || !within10(recordset_.value(QStringLiteral("Add_20")), totalV))
            continue;
        if (!RecallSettings())
            return std::nullopt;
        const QVariant stored = recordset_.value(QStringLiteral("Name"));
        const QString name = stored.isNull() ? QString() : stored.toString();
        state_.CurrentFileName = name;
        showFileStatus_(name);
        return name;
    }
    return std::nullopt;
}

} // namespace jvane
