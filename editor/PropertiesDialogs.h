#pragma once

namespace tervan {

class TEditorWindow;
class TModelessDialog;
class TSchematicObject;

// The double click on a placed object: opens the properties dialog of its
// kind (component, meter or subcircuit), owned by the window and reporting to
// it with bit 32. An object whose dialog is open already (ofDialogOpen) gets
// no second one: "TervanDlgFocus" (32, the object) brings that one forward.
// The dialog made, or null when none was made.
TModelessDialog* OpenPropertiesDialog(TEditorWindow& window, TSchematicObject& object);

} // namespace tervan
