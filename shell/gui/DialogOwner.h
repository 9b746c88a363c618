#pragma once

#include <any>
#include <cstdint>

namespace tervan {

// The bits of an editor window's modeless dialogs: the bit of OpenDialogs,
// the code of DlgClosed and the bit of "TervanDlgFocus". A dialog's result
// (the std::any of DlgClosed) is given with each.
enum TEditorDialogBit : std::uint16_t {
    dbSaveAs = 1,          // the new file name, a std::string
    dbPrintSettings = 2,   // the print settings record
    dbStatistics = 4,      // none
    dbAC = 8,              // the new TACAnalysis
    dbCloseAfterSave = 16, // no dialog: close the window after the pending Save As
    dbProperties = 32,     // the object (TSchematicObject*); tracked on the object
    dbTransient = 64,      // the new TTranAnalysis
    dbDC = 128,            // the new TDCAnalysis
    dbSubcircuitType = 256 // a non-empty std::string when something changed; not tracked
};

// A window that opens modeless dialogs. A dialog reports its end with
// DlgClosed: its bit (code) and its result, an empty std::any when cancelled.
// The owner keeps one bit per open dialog and clears it here.
class TDialogOwner {
public:
    virtual ~TDialogOwner() = default;
    virtual void DlgClosed(std::uint16_t code, const std::any& result) = 0;
};

} // namespace tervan
