#pragma once

#include <QString>

namespace jvane {

// Working values of the picture geometry that nothing outside it reads. The geometry members
// of the settings mirror (zoom factors, pans, output window, ...) stay in SettingsMirror, the
// wire zoom values and the pan side in PanelState.
struct GeometryState {
    // The fit mode last applied: "0" Fit V, "1" Fit H & V, "2" Fit H; empty at start.
    QString ConvTypeIndex;
    // The zoom factors as they were before the last zoom-arrow step.
    double PrevHZoom = 0;
    double PrevVZoom = 0;
    // The pans the operator asked for (drag, step buttons), without the centring offset.
    double InPanTargetX = 0;
    double InPanTargetY = 0;
    double OutPanTargetX = 0;
    double OutPanTargetY = 0;
    // The centring offsets last worked out by the zoom re-centring.
    double CentreOffsetX = 0;
    double CentreOffsetY = 0;
    // 1 while the pan side is being switched: the pan bars' Change handlers stand aside.
    int IgnoreScroll = 0;
    // 1 while a re-centring step has switched the pan side and not switched it back.
    int PanSideToggled = 0;
};

// Captions and texts of the geometry controls the logic writes.
inline constexpr const char *PanInputCaption = "Pan && Scan Input";
inline constexpr const char *PanOutputCaption = "Pan && Scan Output";
inline constexpr const char *SymmetricCaption = "&Symmetric";
inline constexpr const char *AsymmetricCaption = "&Asymmetric";

// What the geometry pages and the Main page's geometry read-outs show. The logic writes it;
// the views draw it when GeometryDisplay says it changed. Positions are in the user scale of
// their picture box (single precision, as the picture boxes keep them).
struct PanDisplay {
    QString cmdOutInPanCaption = QString::fromLatin1(PanInputCaption);
    // Captions of lblxi, lblyi, lblxo, lblyo (Pan / Scroll page); the Main page's lblPanHin,
    // lblPanVin, lblPanHout, lblPanVout repeat them, from the start (a closed port leaves the
    // bars' handlers idle, and the Main page must not show empty boxes where the page shows 0).
    QString lblxi = QStringLiteral("0");
    QString lblyi = QStringLiteral("0");
    QString lblxo = QStringLiteral("0");
    QString lblyo = QStringLiteral("0");
    QString lblPanHin = lblxi;
    QString lblPanVin = lblyi;
    QString lblPanHout = lblxo;
    QString lblPanVout = lblyo;
    // Fore colours ("&H" texts) of the input group (lblxi, lblyi, lbl18..lbl20) and the output
    // group (lblxo, lblyo, lbl15..lbl17); empty until the first side switch paints them.
    QString inputGroupColor;
    QString outputGroupColor;
    // The zoom picture's user scale: x from -scaleW to +scaleW, y from -scaleH to +scaleH.
    float scaleW = 720;
    float scaleH = 486;
    // Centre of the zoom box ZBox and top left corner of the marker Shape1.
    float zBoxX = 0;
    float zBoxY = 0;
    float markerX = 0;
    float markerY = 0;
};

struct ZoomDisplay {
    QString lblzx = QStringLiteral("1");
    QString lblzy = QStringLiteral("1");
    QString lblHZoom;
    QString lblVZoom;
    QString txtHVCheck = QStringLiteral("X");
    // The text of the fit-mode list TDB601ConvType.
    QString fitModeText;
};

struct MatteDisplay {
    // lblx, lblx2, lbly, lbly2 of the Mattes page; lblMatLeft..lblMatOnOff of the Main page.
    QString lblx = QStringLiteral("0");
    QString lblx2 = QStringLiteral("0");
    QString lbly = QStringLiteral("0");
    QString lbly2 = QStringLiteral("0");
    QString lblAspect;
    QString lblMatLeft;
    QString lblMatRight;
    QString lblMatTop;
    QString lblMatBottom;
    QString lblMatOnOff;
    QString cmdSymmetricCaption = QString::fromLatin1(SymmetricCaption);
    // The preview MatPanScroll: its scale and the four matte rectangles, each as large as the
    // frame in the direction it moves (left edges of HMatL, HMatR; tops of VMatTop, VMatBot).
    double scaleWidth = 720;
    double scaleHeight = 486;
    double hMatLLeft = -720;
    double hMatRLeft = 720;
    double vMatTopTop = -486;
    double vMatBotTop = 486;
};

} // namespace jvane
