/*
 * Stores an accepted analysis record in the design's settings, with one overload per analysis so
 * that the three stay mutually exclusive.
 */
#include "model/AnalysisSettings.h"

namespace tervan {

void ApplyAnalysis(TAnalysisSettings& settings, const TACAnalysis& result) {
    // Must be read before the assignment overwrites the old flag; editing a record that was
    // already enabled leaves the other two alone.
    const bool switchedOn = result.Enabled && !settings.AC.Enabled;
    settings.AC = result;
    if (switchedOn) {
        settings.DC.Enabled = false;
        settings.Tran.Enabled = false;
    }
}

void ApplyAnalysis(TAnalysisSettings& settings, const TDCAnalysis& result) {
    const bool switchedOn = result.Enabled && !settings.DC.Enabled;
    settings.DC = result;
    if (switchedOn) {
        settings.AC.Enabled = false;
        settings.Tran.Enabled = false;
    }
}

void ApplyAnalysis(TAnalysisSettings& settings, const TTranAnalysis& result) {
    const bool switchedOn = result.Enabled && !settings.Tran.Enabled;
    settings.Tran = result;
    if (switchedOn) {
        settings.AC.Enabled = false;
        settings.DC.Enabled = false;
    }
}

} // namespace tervan
