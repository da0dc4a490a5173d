#include "geometry/FitModeChange.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/VariantTable.h"
#include "geometry/Geometry.h"
#include "common/FlagScopes.h"
#include "common/WindowBusy.h"
#include "tables/FitModeTables.h"
#include "link/InputSettingsSend.h"
#include "wire/CommandBlocks.h"
#include "wire/VideoStandards.h"

namespace jvane::geometry {

FitModeChange::FitModeChange(Geometry &geometry, const VariantTable &convTypeTable)
    : geometry_(geometry), ctx_(geometry.context()), table_(convTypeTable)
{
}

std::optional<FitModeValues> FitModeChange::lookUp() const
{
    bool numeric = false;
    const int fitMode = ctx_.geo.ConvTypeIndex.toInt(&numeric);
    if (!numeric)
        return std::nullopt;
    int inputClass = 0;
    int outputClass = 0;
    GetFormatClasses(ctx_.state.mirror, inputClass, outputClass);
    const int key[3] = {inputClass, outputClass, fitMode};
    for (int dim = 0; dim < 3; ++dim) {
        if (key[dim] < table_.lowerBound(dim) || key[dim] > table_.upperBound(dim))
            return std::nullopt;
    }
    // A covered key has all eight cells; a pair without them (480p) would load zeros.
    for (int parameter = 1; parameter <= FitParameterCount; ++parameter) {
        if (isEmptyValue(table_.GetValue({inputClass, outputClass, fitMode, parameter})))
            return std::nullopt;
    }
    return readFitModeValues(table_, inputClass, outputClass, fitMode);
}

void FitModeChange::runWithText(const QString &listText)
{
    ctx_.display.zoom.fitModeText = listText;
    Q_EMIT ctx_.display.zoomChanged();
    TDB601ConvType_Change();
}

void FitModeChange::TDB601ConvType_Change()
{
    ctx_.operation([this] { change(); });
}

void FitModeChange::change()
{
    PanelState &s = ctx_.state;
    SettingsMirror &m = s.mirror;
    // Inside a format change the format handler holds the window too and gives it back after
    // its own blocks.
    WindowBusy::Hold busy(ctx_.window);
    BatchScope batch(s);

    // Text that names no fit mode keeps the index in force.
    if (const std::optional<int> index = fitModeIndex(ctx_.display.zoom.fitModeText))
        ctx_.geo.ConvTypeIndex = QString::number(*index);
    const std::optional<FitModeValues> v = lookUp();
    if (!v)
        return;

    m.OutPanX = v->OutPanX;
    m.OutPanY = v->OutPanY;
    m.InPanX = v->InPanX;
    m.InPanY = v->InPanY;
    s.ConvZoom = v->ConvZoom;
    s.ConvVScale = v->ConvVScale;
    m.InAspect = v->InAspect;
    m.OutAspect = v->OutAspect;
    ctx_.syncAspectSliders();
    geometry_.ReapplyFromWire();
    // A format button sends its own blocks, built from these values, and ends the batch.
    if (s.FormatChangeActive == 1)
        return;
    if (const auto block = BuildInputSettingsBlock(s))
        ctx_.send(*block, 0.1, s.AwaitReplies);
    else
        sayInputSettingsNotSent(ctx_);
}

} // namespace jvane::geometry
