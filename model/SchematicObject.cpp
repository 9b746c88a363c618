/*
 * Erases an object by drawing it once under a temporary state.
 */
#include "model/SchematicObject.h"

namespace tervan {

void TSchematicObject::Erase(TDrawDevice& device, const TRect& clip) {
    TObjectState saved = State;
    State = osErasing;
    Draw(device, clip);
    State = saved;
}

} // namespace tervan
