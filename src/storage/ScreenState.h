#pragma once

#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/Recordset.h"

namespace jvane {

// The screen state kept between runs: the model's row of INITIAL, loaded into the settings
// mirror and the port number at start-up and stored back at the end (and after a hardware
// preset is recalled). Neither operation talks to the converter or touches a control; each
// reports its own errors to the error box and returns.
class ScreenState {
public:
    ScreenState(PanelState &state, DataConnection &data, ErrorReporter &errors);

    // The start-up opens the model's row before it loads it. Errors go to the caller, whose
    // own trap reports them; a row that could not be read (the file locked by another program
    // beyond the wait, or not readable at all) is said to be so, and from then on this run
    // neither loads nor stores the screen state, so the stored one stays as it was.
    void OpenInitialRecordset();

    // Row -> ComPort, the mirror and PanSide "out", column by column: a value that cannot be
    // used (see SettingsRecord::read; a port outside 0 to 4 too) takes its column's default, a
    // pan beyond the picture of its standard is replaced on its own and a window axis with a
    // value outside what a window on the frame can be is the full frame (see StoredGeometry);
    // each is noted in the state's mended values, which the start-up's push shows in its one box.
    // The row's Jvane_version, when it names a configuration the converter could answer (one
    // with an output module), is the module configuration until the converter answers usably;
    // otherwise none is known and the file lists are not narrowed.
    // Without a row nothing changes and the error box says so.
    void InitializeSettings();

    // ComPort, the mirror and the module configuration when one is known -> row, then the row
    // with every pending change of it (such as a new Jvane_version) to the file in one
    // transaction. Returns normally after an error; the changes then stay pending for the next
    // store. Does nothing when the row could not be read.
    void Save_Screen();

    bool isUnreadable() const { return unreadable_; }
    // The open INITIAL row.
    Recordset &InitialRecordset() { return initial_; }
    // A module configuration the service function accepted: in force (the file lists follow it)
    // and into the open row, to the file with the next Save_Screen.
    void setJvaneVersion(int value);

private:
    PanelState &state_;
    DataConnection &data_;
    ErrorReporter &errors_;
    Recordset initial_;
    bool unreadable_ = false;
};

} // namespace jvane
