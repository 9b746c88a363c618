/*
 * Ties a design to its view and analyses: reading and writing handle all three together, and a
 * destroy listener, removed again in the destructor, makes the analyses forget a component that
 * goes away.
 */
#include "simulation/DesignDocument.h"

#include "model/Component.h"
#include "simulation/NetlistConverter.h"

namespace tervan {

TDesignDocument::TDesignDocument(TViewHooks* hooks) : Design(hooks) {
    listener_ = Design.AddDestroyListener([this](TSchematicObject& object) {
        if (IsComponentKind(object.Kind()))
            Analyses.ForgetSource(static_cast<TComponent*>(&object));
    });
}

TDesignDocument::~TDesignDocument() {
    Design.RemoveDestroyListener(listener_);
}

int TDesignDocument::Read(const std::string& path, std::string* statusText) {
    return ReadDesign(Design, View, Analyses, path, statusText);
}

void TDesignDocument::Apply(TDCAnalysis result) {
    // The source may no longer be in the design, so it is looked up before use.
    if (!ContainsObject(Design, result.Source))
        result.Source = nullptr;
    ApplyAnalysis(Analyses, result);
}

bool TDesignDocument::Write(const std::string& path) const {
    return WriteDesign(Design, View, Analyses, path);
}

} // namespace tervan
