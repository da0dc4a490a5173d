#include "shell/ColorSchemes.h"

#include "common/Numbers.h"
#include "common/SettingsMirror.h"
#include "ui/WidgetColors.h"

#include <QTabWidget>
#include <QTabBar>
#include <QWidget>

#include <array>
#include <cmath>
#include <initializer_list>

namespace jvane {

namespace {

// One row per colour value: its text in schemes 0, 1 and 2.
struct SchemeRow {
    QString ColorValues::*member;
    std::array<const char *, 3> text;
};

const std::array<SchemeRow, 19> &schemeTable()
{
    static const std::array<SchemeRow, 19> table{{
        {&ColorValues::TabSelectedColor, {"&H080FF", "&H8080ff", "&HF80FF"}},
        {&ColorValues::TabColor, {"&Hffff", "&hff8080", "&Hf"}},
        {&ColorValues::FileSelectedColor, {"&H080FF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::FileColor, {"&Hffff", "&hff8080", "&HFF00F"}},
        {&ColorValues::FormatSelectedColor, {"&HFFFFF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::FormatColor, {"&HFF00F", "&hff8080", "&HFF00F"}},
        {&ColorValues::ControlSelectedColor, {"&HFFFFF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::ControlColor, {"&HFF00F", "&hff8080", "&HFF00F"}},
        {&ColorValues::OptionSelectedColor, {"&HFFFFF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::OptionColor, {"&HFF00F", "&hff8080", "&HFF00F"}},
        {&ColorValues::ButtonColor, {"&HC0C0C0", "&HC0C0C0", "&HC0C0C0"}},
        {&ColorValues::KeyHoverColor, {"&HFF0FF", "&HFF0FF", "&HFF0FF"}},
        {&ColorValues::KeyColor, {"&HF80FF", "&HF80FF", "&HF80FF"}},
        {&ColorValues::BackgroundColor, {"&H808080", "&H808080", "&H808080"}},
        {&ColorValues::LabelForeColor, {"&HFFFFF", "&hfffff", "&HFFFFF"}},
        {&ColorValues::AltForeColor, {"&H0", "&H0", "&H0"}},
        {&ColorValues::ReadoutBackColor, {"&HFFFFF", "&Hff8080", "&HFF"}},
        {&ColorValues::ReadoutForeColor, {"&HFF", "&hfffff", "&HFF"}},
        {&ColorValues::MatteColor, {"&Hc0ffff", "&Hffc0c0", "&Hc0ffff"}},
    }};
    return table;
}

enum class Prop { Back, Fore };

struct Painter {
    QWidget *window;

    QWidget *find(const QString &name) const
    {
        return window->findChild<QWidget *>(name);
    }
    void paint(const QString &name, Prop prop, const QString &color) const
    {
        if (QWidget *w = find(name))
            prop == Prop::Back ? setBackColor(w, color) : setForeColor(w, color);
    }
    void range(const char *array, int from, int to, Prop prop, const QString &color) const
    {
        for (int i = from; i <= to; ++i)
            paint(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(i), prop, color);
    }
    void each(std::initializer_list<const char *> names, Prop prop, const QString &color) const
    {
        for (const char *n : names)
            paint(QLatin1String(n), prop, color);
    }
    void surface(const QString &name, const ColorValues &c, const QString &fore) const
    {
        paint(name, Prop::Fore, fore);
        paint(name, Prop::Back, c.BackgroundColor);
    }
};

// The index-tab controls show their tabs in two colours: the button colour for the tab strip
// and the tab colour for the chosen tab.
void paintTabs(QWidget *window, const char *name, const ColorValues &c)
{
    auto *tabs = window->findChild<QTabWidget *>(QLatin1String(name));
    if (!tabs)
        return;
    setBackColor(tabs->tabBar(), c.ButtonColor);
    tabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; color: black; padding: 4px 12px; }"
                       "QTabBar::tab:selected { background: %2; }")
            .arg(colorFromText(c.ButtonColor).name(), colorFromText(c.TabColor).name()));
}

void highlight(QWidget *window, const char *array, std::optional<int> index, const QString &color)
{
    if (!index)
        return;
    if (QWidget *w = window->findChild<QWidget *>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(*index)))
        setBackColor(w, color);
}

} // namespace

std::optional<int> mirrorWholeNumber(const QVariant &value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (!isNumericText(text))
        return std::nullopt;
    const double d = text.toDouble();
    if (d != std::floor(d) || std::fabs(d) > 1e6)
        return std::nullopt;
    return int(d);
}

void RehighlightSelections(QWidget *window, const SettingsMirror &m, const ColorValues &c)
{
    const auto plus11 = [](std::optional<int> v) { return v ? std::optional<int>(*v + 11) : std::nullopt; };
    highlight(window, "cmdVidIn", mirrorWholeNumber(m.InFormat), c.FormatSelectedColor);
    highlight(window, "cmdVidOut", mirrorWholeNumber(m.OutFormat), c.FormatSelectedColor);
    highlight(window, "cmdHfilter", plus11(mirrorWholeNumber(m.HFilterValue)), c.ControlSelectedColor);
    highlight(window, "cmdVfilter", plus11(mirrorWholeNumber(m.VFilterValue)), c.ControlSelectedColor);
    highlight(window, "cmdInFrame", m.InFraming, c.OptionSelectedColor);
    highlight(window, "cmdOutFrame", m.OutFraming, c.OptionSelectedColor);
    highlight(window, "cmdPhase", m.PulsePhase, c.OptionSelectedColor);
}

ColorValues colorSchemeValues(int scheme)
{
    ColorValues values;
    if (scheme < 0 || scheme > 2)
        return values;
    for (const SchemeRow &row : schemeTable())
        values.*row.member = QLatin1String(row.text[std::size_t(scheme)]);
    return values;
}

void SetColorScheme(qint16 scheme, ColorValues &colors)
{
    if (scheme < 0 || scheme > 2)
        return;
    colors = colorSchemeValues(scheme);
}

void ApplyColors(QWidget *window, const ColorValues &c)
{
    const Painter p{window};
    p.range("cmdMain", 0, 15, Prop::Back, c.TabColor);
    p.range("AlphaKey", 0, 44, Prop::Back, c.KeyColor);
    p.range("cmdVfilter", 1, 21, Prop::Back, c.ControlColor);
    p.range("cmdHfilter", 1, 21, Prop::Back, c.ControlColor);
    p.range("cmdPreset", 0, 23, Prop::Back, c.ControlColor);
    p.range("cmdVfilterType", 0, 3, Prop::Back, c.ControlColor);
    p.range("cmdHfilterType", 0, 3, Prop::Back, c.ControlColor);
    for (const char *group : {"cmdVidIn", "cmdVidOut"}) {
        p.range(group, 0, 3, Prop::Back, c.FormatColor);
        p.range(group, 10, 16, Prop::Back, c.FormatColor);
        p.range(group, 20, 20, Prop::Back, c.FormatColor);
    }
    p.range("pic", 0, 16, Prop::Back, c.BackgroundColor);
    p.range("cmdPhase", 0, 9, Prop::Back, c.OptionColor);
    p.range("cmdInFrame", 1, 3, Prop::Back, c.OptionColor);
    p.range("cmdOutFrame", 1, 3, Prop::Back, c.OptionColor);
    for (int i = 0; i <= 54; ++i)
        p.surface(QStringLiteral("Label_%1").arg(i), c, c.LabelForeColor);
    for (int i = 0; i <= 1; ++i)
        p.surface(QStringLiteral("Label1_%1").arg(i), c, c.AltForeColor);
    for (int i = 0; i <= 35; ++i)
        p.surface(QStringLiteral("Frame_%1").arg(i), c, c.LabelForeColor);
    p.range("cmdGenlock", 0, 2, Prop::Back, c.OptionColor);
    p.range("cmdRGBHDSync", 0, 1, Prop::Back, c.OptionColor);
    p.range("TabPic1", 0, 2, Prop::Back, c.BackgroundColor);
    p.range("ARI", 1, 10, Prop::Back, c.FormatColor);
    p.range("ARO", 1, 10, Prop::Back, c.FormatColor);
    p.range("ARIPreset", 0, 3, Prop::Back, c.FormatSelectedColor);
    p.range("AROPreset", 0, 3, Prop::Back, c.FormatSelectedColor);
    p.range("cmdControl", 1, 2, Prop::Back, c.ControlColor);
    p.range("cmdControl", 0, 0, Prop::Back, c.ControlSelectedColor);
    p.range("cmdComPort", 1, 4, Prop::Back, c.ControlColor);
    p.each({"cmdFreeze", "cmdPattern", "cmdInitialize"}, Prop::Back, c.OptionColor);
    for (const char *readout :
         {"lblVidIn", "lblVidOut", "lblVFilter", "lblVFType", "lblHFilter", "lblHFType", "txtFrameIn",
          "txtFrameOut", "txtPhase", "lblPanHin", "lblPanHout", "lblPanVin", "lblPanVout", "lblHZoom",
          "lblVZoom", "lblMatOnOff", "lblMatLeft", "lblMatRight", "lblMatTop", "lblMatBottom"}) {
        p.paint(QLatin1String(readout), Prop::Back, c.ReadoutBackColor);
        p.paint(QLatin1String(readout), Prop::Fore, c.ReadoutForeColor);
    }
    for (const char *label : {"Label2", "Label3", "lblAspect", "lblx", "lblx2", "lbly", "lbly2"})
        p.surface(QLatin1String(label), c, c.LabelForeColor);
    p.each({"cmdBump", "cmdDelete", "cmdOk", "cmdRecall", "cmdSave", "cmdReset_0", "cmdMatReset",
            "cmdOutInPan", "cmdRGBHM", "cmdRGBHP", "cmdRGBVM", "cmdRGBVP", "cmdVersion"},
           Prop::Back, c.ButtonColor);
    p.paint(QStringLiteral("cmdReset_1"), Prop::Back, c.OptionColor);
    p.each({"HZML", "HZPL", "VZML", "VZPL"}, Prop::Back, c.ControlColor);
    p.each({"ZoomValP1", "ZoomValP2", "ZoomValP3", "ZoomValM1", "ZoomValM2", "ZoomValM3",
            "cmdZoomReset", "cmdTechSupport", "cmdSend"},
           Prop::Back, c.ButtonColor);
    setBackColor(window, c.BackgroundColor);
    p.paint(QStringLiteral("cmdSymmetric"), Prop::Back, c.ButtonColor);
    p.each({"HMatR", "HMatL", "VMatTop", "VMatBot"}, Prop::Back, c.MatteColor);
    p.each({"cmdTimer7OnOff", "cmdFlashUpgrade"}, Prop::Back, c.ButtonColor);
    paintTabs(window, "vsTabTools", c);
    paintTabs(window, "tabOptions", c);
}

} // namespace jvane
