/*
 * Chooses the dialog class from the object's kind and shows it without waiting for it to end; the
 * result reaches the window later.
 */
#include "editor/PropertiesDialogs.h"

#include "editor/ComponentPropertiesDialog.h"
#include "editor/EditorWindow.h"
#include "editor/MeterDialog.h"
#include "editor/SubcircuitPropertiesDialog.h"
#include "model/Meter.h"
#include "model/Subcircuit.h"
#include "shell/gui/MessageBus.h"

namespace tervan {

TModelessDialog* OpenPropertiesDialog(TEditorWindow& window, TSchematicObject& object) {
    // Tested before anything is made: the broadcast names the object along with the dialog code,
    // because several objects may have dialogs open at once.
    if (object.Flags & ofDialogOpen) {
        TMessageBus::Instance().BroadcastDlgFocus(TComponentPropertiesDialog::DialogCode, &object);
        return nullptr;
    }
    TModelessDialog* dialog = nullptr;
    switch (object.Kind()) {
    case okComponent:
        dialog = new TComponentPropertiesDialog(&window, &window, static_cast<TComponent&>(object));
        break;
    case okMeter:
        dialog = new TMeterDialog(&window, &window, static_cast<TMeter&>(object));
        break;
    case okSubcircuit:
        dialog =
            new TSubcircuitPropertiesDialog(&window, &window, static_cast<TSubcircuit&>(object));
        break;
    default:
        // Other kinds leave here, before show() could meet a null dialog.
        return nullptr;
    }
    dialog->show();
    return dialog;
}

} // namespace tervan
