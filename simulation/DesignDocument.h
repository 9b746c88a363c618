#pragma once

#include "model/AnalysisSettings.h"
#include "model/Design.h"
#include "model/DesignFile.h"

#include <string>

namespace tervan {

class TViewHooks;

// Everything a design file holds: the design, the editor's view state and the
// analysis settings. It keeps the DC analysis source valid: when the source
// component is destroyed (deleted, cut), the source becomes none.
class TDesignDocument {
public:
    explicit TDesignDocument(TViewHooks* hooks = nullptr);
    ~TDesignDocument();
    TDesignDocument(const TDesignDocument&) = delete;
    TDesignDocument& operator=(const TDesignDocument&) = delete;

    // Reads a file into this new, empty document; the status of ReadDesign.
    // On failure the document stays as it was.
    int Read(const std::string& path, std::string* statusText = nullptr);
    // WriteDesign: false after its box.
    bool Write(const std::string& path) const;

    // ApplyAnalysis of a dialog's result. A DC source that is no longer in
    // the design (deleted while the dialog was open) becomes none.
    void Apply(const TACAnalysis& result) { ApplyAnalysis(Analyses, result); }
    void Apply(TDCAnalysis result);
    void Apply(const TTranAnalysis& result) { ApplyAnalysis(Analyses, result); }

    TDesign Design;
    TDesignView View;
    TAnalysisSettings Analyses;

private:
    int listener_ = 0;
};

} // namespace tervan
