#include "storage/ScreenState.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/MendedValues.h"
#include "common/Numbers.h"
#include "data/DataErrors.h"
#include "link/ModuleConfig.h"
#include "storage/SettingsRecord.h"
#include "storage/StoredGeometry.h"

#include <cmath>

namespace jvane {

namespace {
const QString kComPort = QStringLiteral("Com_Port");
const QString kJvaneVersion = QStringLiteral("Jvane_version");

// The module configuration the row carries, when it is one the converter could have answered.
// An empty cell, or one that holds no such configuration, tells nothing of the modules.
std::optional<int> storedModuleConfig(const Recordset &row)
{
    if (!row.hasCurrentRow() || !row.hasField(kJvaneVersion))
        return std::nullopt;
    const QVariant cell = row.value(kJvaneVersion);
    double config = 0;
    if (isEmptyValue(cell) || MendedValues::numberProblem(cell, config) || config != std::floor(config) || config < 0
        || config > 31 || !isUsableModuleConfig(int(config)))
        return std::nullopt;
    return int(config);
}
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
            // The configuration last read, until the converter answers: the file lists then
            // offer what they offered when the state was stored, not nothing.
            if (const std::optional<int> config = storedModuleConfig(initial_)) {
                state_.ModuleConfig = *config;
                state_.ModuleConfigKnown = true;
            }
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
            // The configuration in force goes with the state, for the next start-up to begin
            // from; one never learnt leaves the row's (an earlier run's, or the service
            // function's) as it is.
            const std::optional<qint16> config =
                state_.ModuleConfigKnown
                    ? std::optional<qint16>(SettingsRecord::int16Column(state_.ModuleConfig, kJvaneVersion, source))
                    : std::nullopt;
            initial_.setValue(kComPort, int(comPort));
            for (const auto &[column, value] : columns)
                initial_.setValue(column, value);
            if (config)
                initial_.setValue(kJvaneVersion, int(*config));
            data_.SaveRecordset(initial_);
        },
        [this](const AppError &e) {
            errors_.HandleError(notDoneBecause(e, QStringLiteral("The screen state was not stored")));
        });
}

void ScreenState::setJvaneVersion(int value)
{
    state_.ModuleConfig = value;
    state_.ModuleConfigKnown = true;
    initial_.setValue(kJvaneVersion, value);
}

} // namespace jvane
