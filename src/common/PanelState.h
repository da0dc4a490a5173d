#pragma once

#include "common/ColorValues.h"
#include "common/MendedValues.h"
#include "common/SettingsMirror.h"

#include <QString>
#include <QVariant>

namespace jvane {

// A network client's object: the caller's unique bus name and the object path it handed over.
// Two references are the same client exactly when both parts match.
struct NetworkClientId {
    QString service;
    QString path;

    bool isNull() const { return service.isEmpty() || path.isEmpty(); }
    friend bool operator==(const NetworkClientId &, const NetworkClientId &) = default;
};

// The program-wide values shared by the subsystems: flags, modes, the link's state, the
// network values and the settings mirror. Owned by the main window, passed by reference.
// Flags that the program keeps as -1/0 are plain bools here; 0/1 switches are ints.
struct PanelState {
    // Device and start-up
    int DeviceModel = 0;            // 1 J Vane, 2 M Vane, 3 Kiv2, 0 none
    QString ExeName;                // executable name as started, upper-cased where shown
    QString VersionText;
    QString ServiceCode;
    int ComPort = 1;
    int WindowedSwitch = 0;         // the command line asked for a bordered splash
    QString CommentsText;           // five blanks and the version comments

    // Application shell: colour scheme, press-and-hold step, on-screen keyboard target
    qint16 ColorScheme = 0;         // the scheme handed to the load; never assigned
    ColorValues colors;             // the values of the scheme in force
    int RepeatCode = 99;            // press-and-hold step in progress; 99 none
    QString KeyboardTarget;         // the box the on-screen keyboard types into

    // The command link
    double ReplyTimeout = 5.0;
    bool CommandBusy = false;
    int StatusCheckBlocked = 0;
    int AwaitReplies = 0;

    // Status polling
    bool StatusCheckBusy = false;
    int RestoreStatusColor = 0;
    // Totals of an RGB input as the converter reports them (the mirror keeps the rounded ones).
    double InTotalH = 0;
    double InTotalV = 0;
    // What the converter last answered to "in.toth?" and "in.totv?", as a box names it
    // ("answered \"1344\"", "gave no answer"); empty before the first query.
    QString InTotalHAnswer;
    QString InTotalVAnswer;
    int SyncLossAnswer = 0;         // 1 Yes (check again), 2 No, 3 Cancel, 0 none pending

    // Control modes and network control
    int ControlMode = 0;            // 0 Local, 1 Remote, 2 Network
    int SelectedControlMode = 0;    // the mode button shown selected
    int LastControlMode = 0;        // mode of the last switch that ran to its end
    bool NetworkClientAttached = false;
    bool NetworkModeActive = false;
    bool NetworkDataRequest = false;
    bool NetworkLinkFailed = false;
    QString NetworkData;
    QString RecallName;
    NetworkClientId NetworkClient;  // kept from AddNwClientReference on; null before
    // Whether the control mode lets commands out to the converter: Local Control, or Network
    // Control while it is active.
    bool commandsGoOut() const { return ControlMode == 0 || (ControlMode == 2 && NetworkModeActive); }

    // Module configuration (installed-module bitmask)
    int ModuleConfig = 0;
    // Whether ModuleConfig says which modules are installed: a usable answer of this run, the
    // configuration the stored screen state carries, or one the service function accepted.
    // Until then the setting-file lists are not narrowed by it: an unanswered query is no
    // reason to hide every file.
    bool ModuleConfigKnown = false;

    // Batch and format change
    int BatchUpdate = 0;
    int FormatChangeActive = 0;
    int TestPatternOn = 0;

    // Geometry values sent on the wire, derived from the zoom factors
    double ConvZoom = 1.0;
    double ConvVScale = 1.0;
    QString PanSide = QStringLiteral("out");

    QString CurrentFileName;

    SettingsMirror mirror;
    RasterGeometry raster;

    // Values the readers of the mirror (stored screen state, setting files, read-back) had to
    // replace, waiting for the one box of the operation that read them (the push shows it).
    MendedValues mended;
};

} // namespace jvane
