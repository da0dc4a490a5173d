// Every control the panel's handlers, tests and automation reach by name is in the loaded
// window exactly once: a name that went missing or was given twice would send them to nothing
// or to the wrong control.

#include "ShellRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// "cmdVidOut" with 0..3 -> cmdVidOut_0 .. cmdVidOut_3.
QStringList array(const char *name, int first, int last)
{
    // Returns one name per index from first to last inclusive, each the prefix, an underscore and
    // the index. When last is below first it returns an empty list, and a row with no names then
    // passes without checking anything.
    QStringList names;
    for (int i = first; i <= last; ++i)
        names += QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
    return names;
}

// Same naming as the range overload, but for scattered indexes, kept in the order given. {27, 35,
// 36} with "Label" gives Label_27, Label_35, Label_36. Gaps between the indexes are not checked.
QStringList array(const char *name, std::initializer_list<int> indexes)
{
    QStringList names;
    for (int i : indexes)
        names += QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
    return names;
}

// The format codes of the video-standard buttons.
const std::initializer_list<int> FormatCodes{0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 20};

} // namespace

// Checks every name the data rows list against one window that is loaded once. A row fails if any
// of its names matches no object or more than one object. The failure message lists every such
// name, not just the first.
class TestObjectNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window is built once and shared by every data row. The rows only read it, so the order
    // in which they run does not matter.
    void initTestCase()
    {
        window_ = rig_.loadedWindow();
    }
    // The window is released before the test object and its rig are destroyed, so no row can reach
    // it after the run.
    void cleanupTestCase() { window_.reset(); }

    // Each row holds the names checked together. The row title is used only in the report. one()
    // uses the name itself as the title. Rows that share a prefix, such as the several Frame rows,
    // get descriptive titles instead.
    void eachNameOnce_data()
    {
        QTest::addColumn<QStringList>("names");
        const auto row = [](const char *title, const QStringList &names) { QTest::newRow(title) << names; };
        const auto one = [](const char *name) { QTest::newRow(name) << QStringList{QLatin1String(name)}; };

        // The window, its pages and how they are switched.
        one("frmJVaneLux");
        // Sixteen page buttons, one for each page from 0 to 15.
        row("cmdMain", array("cmdMain", 0, 15));
        // Pages 0 to 15, plus the extra pictures numbered 100 and 201 to 205.
        row("pic", array("pic", 0, 15) + array("pic", {100, 201, 202, 203, 204, 205}));
        row("cmdCancel", array("cmdCancel", 0, 4));
        one("cmdTechSupport");
        one("picTechSupport");
        one("vsTabTools");
        one("tabOptions");
        row("TabPic1", array("TabPic1", {0, 1, 2, 4, 5}));
        // The status bar.
        row("Stat", array("Stat", 1, 2));
        one("SoftName");
        row("RunBar", array("RunBar", 1, 2));
        // Branding and versions.
        one("Image1");
        one("Label40");
        row("Label1", array("Label1", 0, 0));
        row("Label17", array("Label17", 1, 1));
        row("Label", array("Label", {27, 35, 36}));
        // Frames 0 to 5 have their own row. The later Frame rows list other indexes, so no Frame
        // name is counted twice across rows.
        row("Frame, input and output standards", array("Frame", 0, 5));
        // Control modes, ports, status check, firmware.
        row("cmdControl", array("cmdControl", 0, 2));
        row("cmdComPort", array("cmdComPort", 1, 4));
        one("cmdTimer7OnOff");
        one("cmdFlashUpgrade");
        row("Frame, Tools", array("Frame", {21, 22, 23, 24, 26}));
        // Terminal, keyboard, Change Version, colour schemes.
        for (const char *name : {"txt1", "txt2", "txt3", "cmdSend"})
            one(name);
        // Forty-five keys, AlphaKey_0 to AlphaKey_44.
        row("AlphaKey", array("AlphaKey", 0, 44));
        for (const char *name : {"txt204a", "txt204b", "txt204c", "cmdChangeJvaneVer"})
            one(name);
        row("optColors", array("optColors", 0, 2));
        // Video standards, RGB input, filters, aspect, framing, genlock.
        row("cmdVidIn", array("cmdVidIn", FormatCodes));
        row("cmdVidOut", array("cmdVidOut", FormatCodes));
        one("cmdHDClock");
        row("cmdConvRate", array("cmdConvRate", 0, 2));
        row("Frame, RGB input", array("Frame", {9}));
        for (const char *name : {"cmdAutoConvert", "txtRGBH", "txtRGBV", "cmdRGBHM", "cmdRGBHP", "cmdRGBVM", "cmdRGBVP"})
            one(name);
        row("cmdVfilter", array("cmdVfilter", 1, 21));
        row("cmdHfilter", array("cmdHfilter", 1, 21));
        row("cmdVfilterType", array("cmdVfilterType", 0, 3));
        row("cmdHfilterType", array("cmdHfilterType", 0, 3));
        for (const char *name : {"HSInAspect", "HSOutAspect", "lblInAspect", "lblOutAspect"})
            one(name);
        row("ARI", array("ARI", 1, 10));
        row("ARO", array("ARO", 1, 10));
        row("ARIPreset", array("ARIPreset", 0, 3));
        row("AROPreset", array("AROPreset", 0, 3));
        row("cmdInFrame", array("cmdInFrame", 1, 3));
        row("cmdOutFrame", array("cmdOutFrame", 1, 3));
        row("cmdPhase", array("cmdPhase", 0, 9));
        one("cmdOk");
        one("cmdAutoFraming");
        row("cmdGenlock", array("cmdGenlock", 0, 2));
        row("cmdRGBHDSync", array("cmdRGBHDSync", 0, 1));
        // Patterns, freeze, bump, version, presets, read-back, reset.
        for (const char *name : {"cmdPattern", "cmbPattern", "cmdFreeze", "cmdInitialize", "cmdBump", "cmdVersion",
                                 "cmdReadRemote"})
            one(name);
        row("cmdReset", array("cmdReset", 0, 1));
        row("cmdPreset", array("cmdPreset", 0, 23));
        // Main page read-outs.
        for (const char *name : {"lblVidIn", "lblVidOut", "lblVFilter", "lblVFType", "lblHFilter", "lblHFType",
                                 "txtFrameIn", "txtFrameOut", "txtPhase", "lblPanHin", "lblPanHout", "lblPanVin",
                                 "lblPanVout", "lblHZoom", "lblVZoom", "lblMatOnOff", "lblMatLeft", "lblMatRight",
                                 "lblMatTop", "lblMatBottom"})
            one(name);
        // Pan and scan.
        // The zoom box and the pan marker are drawn by PicZoom, the four matte pictures by
        // MatPanScroll: no widgets of their own.
        for (const char *name : {"HScroll2", "VScroll2", "PicZoom", "cmdOutInPan", "lblxi", "lblyi",
                                 "lblxo", "lblyo", "lbl15", "lbl16", "lbl17", "lbl18", "lbl19", "lbl20"})
            one(name);
        for (const char *name : {"PanL1", "PanL2", "PanL3", "PanR1", "PanR2", "PanR3", "ScanT1", "ScanT2", "ScanT3",
                                 "ScanB1", "ScanB2", "ScanB3"})
            one(name);
        // Zoom.
        for (const char *name : {"HZML", "HZPL", "VZML", "VZPL", "vsHVCheck", "txtHVCheck", "lblzx", "lblzy", "ZoomVal",
                                 "lblZoomVal", "ZoomValP1", "ZoomValP2", "ZoomValP3", "ZoomValM1", "ZoomValM2",
                                 "ZoomValM3", "cmdZoomReset", "zoom111", "Vscale111", "TDB601ConvType"})
            one(name);
        // Mattes.
        for (const char *name : {"MatPanScroll", "HMatLeft", "HMatRight", "VMatUp", "VMatDown", "lblx", "lblx2", "lbly",
                                 "lbly2", "lblAspect", "cmdMatReset", "cmdSymmetric"})
            one(name);
        // Four rows of six names each, from MatL_1 to MatB_6.
        for (const char *name : {"MatL", "MatR", "MatT", "MatB"})
            row(name, array(name, 1, 6));
        // The File page, its setting files and the exchange files.
        row("cmdFile", array("cmdFile", 0, 4));
        for (const char *name : {"List201", "List202", "List203", "txt201", "txt202a", "txt202b", "txt203a", "txt203b",
                                 "chk202", "chk203", "Frame18", "Frame21", "Label35", "Label36", "Label46", "Label47",
                                 "Label48", "Label49",
                                 "cmdRecall", "cmdSave", "cmdDelete"})
            one(name);
        row("Frame, exchange files", array("Frame", {32, 33}));
        row("cmdDatabase", array("cmdDatabase", 0, 1));
        row("cmdSelPreset", array("cmdSelPreset", 0, 5));
        for (const char *name : {"Label5", "Label6", "ListFullPreset", "ListSelPreset"})
            one(name);
    }
    // findChildren searches all descendants by name. The window itself is not its own child, so a
    // match on its own name adds one through the bool. For "frmJVaneLux" that is 0 children plus
    // 1, which gives 1. A name that is missing, or given to two widgets, is reported as, for
    // example, "cmdMain_3 x0" or "cmdMain_3 x2".
    void eachNameOnce()
    {
        QFETCH(QStringList, names);
        QStringList wrong;
        for (const QString &name : names) {
            const qsizetype found = window_->findChildren<QObject *>(name).size() + (window_->objectName() == name);
            if (found != 1)
                wrong += QStringLiteral("%1 x%2").arg(name).arg(found);
        }
        // All wrong names of the row are joined into a single failure message.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

private:
    // Declared before window_, so the rig outlives the window even when members are destroyed in
    // reverse order.
    ShellRig rig_;
    std::unique_ptr<frmJVaneLux> window_;
};

QTEST_MAIN(TestObjectNames)
#include "tst_shell_objectnames.moc"
