/*
 * Builds the "Do/{name=value;...}!" lines meant for the converter, each through a local Block that
 * appends items in call order. Helpers add the aspect, zoom and pan, output window and filter
 * groups, so each builder is a fixed run of groups; the settings and RGB input builders differ in
 * how they write the input window. BuildInputSettingsBlock picks between those two by input format
 * code and returns nothing for an RGB input whose reported totals give no active window;
 * rgbInputNotSentText words what to say then.
 */
#include "wire/CommandBlocks.h"

#include "common/AppError.h"
#include "common/Numbers.h"
#include "wire/RgbInputWindow.h"
#include "wire/VideoStandards.h"

#include <QStringList>
#include <QtNumeric>

namespace jvane {

namespace {

// Collects "name=value;" items between the block's opening and closing.
class Block {
public:
    // item appends the value as given, while number() formats it through numberText first; each
    // item is closed by ';', so items a and b give "Do/{a=1;b=2;}!".
    Block &item(const char *name, const QString &value)
    {
        text_ += QLatin1String(name) + QLatin1Char('=') + value + QLatin1Char(';');
        return *this;
    }
    Block &number(const char *name, double value) { return item(name, numberText(value)); }
    QString close() const { return text_ + QStringLiteral("}!"); }

private:
    QString text_ = QStringLiteral("Do/{");
};

void addAspects(Block &b, const SettingsMirror &m)
{
    b.number("in.aspect", m.InAspect).number("out.aspect", m.OutAspect);
}

void addZoomAndPans(Block &b, const BlockInputs &in)
{
    const SettingsMirror &m = in.mirror;
    // Horizontal pans go out less PanXWireOffset, so a bar at 100 is sent as 94; the zoom values
    // come from BlockInputs, not from the mirror.
    b.number("conv.zoom", in.ConvZoom)
        .number("conv.vscale", in.ConvVScale)
        .number("in.x", m.InPanX - PanXWireOffset)
        .number("in.y", m.InPanY)
        .number("out.x", m.OutPanX - PanXWireOffset)
        .number("out.y", m.OutPanY);
}

void addOutputWindow(Block &b, const SettingsMirror &m)
{
    b.number("out.w", m.OutWinWidth)
        .number("out.xm", m.OutWinLeft)
        .number("out.h", m.OutWinHeight)
        .number("out.ym", m.OutWinTop);
}

void addFilters(Block &b, const SettingsMirror &m)
{
    b.item("conv.vchoice", filterTypeText(m.VFilterType))
        .item("conv.vfilter", filterStrengthText(m.VFilterValue))
        .item("conv.hchoice", filterTypeText(m.HFilterType))
        .item("conv.hfilter", filterStrengthText(m.HFilterValue));
}

// The RGB input window from the offsets and the totals the converter last reported.
RgbInputWindow rgbWindow(const BlockInputs &in)
{
    // The totals are 0 before the converter's first answer; with no horizontal offset that gives a
    // width of -2, so there is no active window.
    return rgbInputWindow(in.InTotalH, in.InTotalV, in.mirror);
}

} // namespace

BlockInputs blockInputs(const PanelState &state)
{
    // BlockInputs keeps references to the state's mirror and raster, so it must not outlive the
    // state it was built from.
    return {state.mirror, state.raster, state.ConvZoom, state.ConvVScale, double(state.InTotalH),
            double(state.InTotalV)};
}

QString filterTypeText(const QVariant &type)
{
    if (isWholeNumberType(type))
        return variantText(type);
    // A double goes out as a number; text must spell one (error 13 otherwise), so a stored
    // text can never add an item of its own to the block.
    return numberText(toDouble(type));
}

QString filterStrengthText(const QVariant &strength)
{
    if (isEmptyValue(strength))
        return wholeText(90);
    if (isWholeNumberType(strength)) {
        // A bool counts as -1 for true and 0 for false, so true gives 88.
        const qint64 v = strength.typeId() == QMetaType::Bool ? (strength.toBool() ? -1 : 0)
                                                              : strength.toLongLong();
        // Whole-number arithmetic that would overflow goes on as a number, as variant
        // arithmetic does, rather than wrapping round.
        qint64 twice = 0;
        qint64 sum = 0;
        // A strength of 7 gives 104 as whole text; a strength so large that doubling it or adding
        // 90 overflows qint64 is computed in double instead.
        if (!qMulOverflow(v, qint64(2), &twice) && !qAddOverflow(twice, qint64(90), &sum))
            return wholeText(sum);
        return numberText(90 + 2 * double(v));
    }
    // A fractional strength such as 2.5 gives the number 95.
    return numberText(90 + 2 * toDouble(strength));
}

QString BuildFormatBlock(const SettingsMirror &m)
{
    return Block()
        .item("in.format", formatCodeText(m.InFormat))
        .item("out.format", formatCodeText(m.OutFormat))
        .item("hdout.slow", wholeText(m.HdOutSlow))
        .close();
}

QString BuildSettingsBlock(const BlockInputs &in)
{
    Block b;
    addAspects(b, in.mirror);
    addZoomAndPans(b, in);
    addOutputWindow(b, in.mirror);
    b.number("in.w", in.raster.InWidth).item("in.xm", QStringLiteral("0"));
    b.number("in.h", in.raster.InLines).item("in.ym", QStringLiteral("0"));
    addFilters(b, in.mirror);
    return b.close();
}

QString BuildRGBInputBlock(const BlockInputs &in)
{
    const SettingsMirror &m = in.mirror;
    const RgbInputWindow w = rgbWindow(in);
    Block b;
    // The active width goes out twice, as in.nh and in.w, and the active lines twice, as in.nv and
    // in.h; in.nvo is the mirror's vertical offset itself, not a computed value.
    b.number("in.nh", w.activeWidth)
        .number("in.nho", w.skippedWidth)
        .number("in.w", w.activeWidth)
        .number("in.nv", w.activeLines)
        .item("in.nvo", wholeText(m.RGBVOffset))
        .number("in.h", w.activeLines);
    addAspects(b, m);
    addZoomAndPans(b, in);
    addOutputWindow(b, m);
    b.item("in.xm", QStringLiteral("0")).item("in.ym", QStringLiteral("0"));
    addFilters(b, m);
    return b.close();
}

bool hasRgbInputWindow(const BlockInputs &in)
{
    const RgbInputWindow w = rgbWindow(in);
    return w.activeWidth > 0 && w.activeLines > 0;
}

std::optional<QString> BuildInputSettingsBlock(const PanelState &s)
{
    // A non-RGB input always gets the settings block, whatever totals were reported.
    if (formatCodeOf(s.mirror.InFormat) != RgbFormatCode)
        return BuildSettingsBlock(s);
    if (!hasRgbInputWindow(s))
        return std::nullopt;
    return BuildRGBInputBlock(s);
}

QString rgbInputNotSentText(const PanelState &state)
{
    const RgbInputWindow w = rgbWindow(blockInputs(state));
    bool asked = false;
    QStringList failed;
    // Each failing axis adds its query and what was heard: the answer text, "gave no answer" for
    // an empty answer while commands go out, and TotalNotAsked otherwise; asked becomes true once
    // any entry is something other than TotalNotAsked.
    const auto said = [&](const char *query, const QString &answer) {
        // A query never made (no RGB input yet) while nothing goes out was not asked either.
        const QString what = !answer.isEmpty()       ? answer
                             : state.commandsGoOut() ? QStringLiteral("gave no answer")
                                                     : TotalNotAsked;
        asked = asked || what != TotalNotAsked;
        failed += QStringLiteral("\"%1\" %2").arg(QLatin1String(query), what);
    };
    if (!(w.activeWidth > 0))
        said("in.toth?", state.InTotalHAnswer);
    if (!(w.activeLines > 0))
        said("in.totv?", state.InTotalVAnswer);
    // When nothing was really asked, the text gives the reason: none when commands go out, Remote
    // Control for control mode 1, and inactive Network Control otherwise.
    if (!asked) {
        const QString why = state.commandsGoOut()    ? QString()
                            : state.ControlMode == 1 ? QStringLiteral(" (under Remote Control nothing is sent to it)")
                                                     : QStringLiteral(" (nothing is sent to it while Network Control "
                                                                      "is not active)");
        return QStringLiteral("The converter was not asked for the line totals of the RGB input%1: "
                              "the RGB input settings were not sent.")
            .arg(why);
    }
    return QStringLiteral("The converter gave no usable line totals for the RGB input (%1): "
                          "the RGB input settings were not sent.")
        .arg(failed.join(QStringLiteral(", ")));
}

QString BuildZoomBlock(const BlockInputs &in)
{
    Block b;
    addZoomAndPans(b, in);
    return b.close();
}

QString BuildZoomWindowBlock(const BlockInputs &in)
{
    Block b;
    addZoomAndPans(b, in);
    addOutputWindow(b, in.mirror);
    return b.close();
}

QString BuildInputWindowBlock(const BlockInputs &in)
{
    Block b;
    b.number("in.w", in.raster.InWidth).item("in.xm", QStringLiteral("0"));
    b.number("in.h", in.raster.InLines).item("in.ym", QStringLiteral("0"));
    addFilters(b, in.mirror);
    return b.close();
}

} // namespace jvane
