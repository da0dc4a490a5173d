#include "storage/ScreenState.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "data/DataErrors.h"
#include "storage/SettingsRecord.h"
#include "storage/StoredGeometry.h"

namespace jvane {

namespace {
const QString kComPort = QStringLiteral("Com_Port");
} // namespace

ScreenState::ScreenState(PanelState &state, DataConnection &data, ErrorReporter &errors)
    : state_(state), data_(data), errors_(errors)
{
}

void ScreenState::OpenInitialRecordset()
{
    try {
        initial_ = data_.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {state_.DeviceModel});
        unreadable_ = false;
    } catch (const AppError &e) {
        // Whatever the session does from here rests on defaults, not on the stored state:
        // storing it would put defaults over a state that may well be intact.
        initial_ = Recordset();
        unreadable_ = true;
        throw AppError(e.number(),
                       QStringLiteral("The stored screen state could not be read (%1). The panel starts on its "
                                      "defaults and leaves the stored state as it is.")
                           .arg(e.description()),
                       e.source());
    }
}

void ScreenState::InitializeSettings()
{
    if (unreadable_)
        return;
    guarded(
        [&] {
            const int comPort = SettingsRecord::readWhole(initial_, kComPort, 1, 0, 4, state_.mended);
            SettingsMirror mirror = SettingsRecord::read(
                initial_, state_.mirror, {state_.raster.OutWidth, state_.raster.OutHeight}, state_.mended);
            StoredGeometry::mend(mirror, state_.mended);
            state_.ComPort = comPort;
            state_.mirror = mirror;
            state_.PanSide = QStringLiteral("out");
        },
        errorBox(errors_));
}

void ScreenState::Save_Screen()
{
    // Said once, at the start.
    if (unreadable_)
        return;
    guarded(
        [&] {
            const QString source = QStringLiteral("Save_Screen");
            const qint16 comPort = SettingsRecord::int16Column(
                state_.ComPort == 0 ? 1 : state_.ComPort, kComPort, source);
            const auto columns = SettingsRecord::columnValues(state_.mirror, source);
            initial_.setValue(kComPort, int(comPort));
            for (const auto &[column, value] : columns)
                initial_.setValue(column, value);
            data_.SaveRecordset(initial_);
        },
        [this](const AppError &e) {
            errors_.HandleError(notDoneBecause(e, QStringLiteral("The screen state was not stored")));
        });
}

void ScreenState::setJvaneVersion(int value)
{
    initial_.setValue(QStringLiteral("Jvane_version"), value);
}

} // namespace jvane
