#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tervan {

class TComponent;

// The analysis settings of a design: one record for each analysis the netlist
// can ask of the simulator. The number fields are texts in the simulator's
// notation as the user typed them (at most MaxFieldLength characters); an
// empty text is a field left empty. The defaults are those of a new design.

// Small-signal frequency sweep.
struct TACAnalysis {
    static constexpr std::int16_t Linear = 1;
    static constexpr std::int16_t Octave = 2;
    static constexpr std::int16_t Decade = 3;

    bool Enabled = true;
    std::int16_t SweepType = Decade;
    std::string Points = "100"; // per octave or decade, or in all for a linear sweep
    std::string StartFrequency = "1";
    std::string StopFrequency = "1000";
    friend bool operator==(const TACAnalysis&, const TACAnalysis&) = default;
};

// Sweep of one voltage source of the design.
struct TDCAnalysis {
    bool Enabled = false;
    std::string Step = "1";
    std::string StartVoltage = "0";
    std::string StopVoltage = "10";
    // The swept source, a component of the same design, or none. Cleared when
    // that component is destroyed, so it never points at a freed object.
    TComponent* Source = nullptr;
    friend bool operator==(const TDCAnalysis&, const TDCAnalysis&) = default;
};

// Time-domain analysis.
struct TTranAnalysis {
    bool Enabled = false;
    std::string PrintStep = "10";
    std::string StopTime = "1000";
    std::string NoPrintTime; // may be empty: no output before this time
    std::string StepCeiling; // may be empty: largest internal time step
    friend bool operator==(const TTranAnalysis&, const TTranAnalysis&) = default;
};

// The three records of one design. At most one of them is enabled; a new
// design has AC enabled.
struct TAnalysisSettings {
    // Longest text of a number field (a 20-character area with its terminator).
    static constexpr std::size_t MaxFieldLength = 19;

    TACAnalysis AC;
    TDCAnalysis DC;
    TTranAnalysis Tran;

    bool AnyEnabled() const { return AC.Enabled || DC.Enabled || Tran.Enabled; }
    // Forgets the DC source when it is the given component.
    void ForgetSource(const TComponent* component) {
        if (DC.Source == component)
            DC.Source = nullptr;
    }
    friend bool operator==(const TAnalysisSettings&, const TAnalysisSettings&) = default;
};

// The settings an opened design starts from before its file is read: the
// defaults with every text field empty.
inline TAnalysisSettings EmptyAnalysisSettings() {
    TAnalysisSettings s;
    s.AC.Points.clear();
    s.AC.StartFrequency.clear();
    s.AC.StopFrequency.clear();
    s.DC.Step.clear();
    s.DC.StartVoltage.clear();
    s.DC.StopVoltage.clear();
    s.Tran.PrintStep.clear();
    s.Tran.StopTime.clear();
    return s;
}

// The editor's part of a dialog's OK: the returned record replaces the
// design's own; when it is enabled and the design's was not, the other two
// records are disabled, so at most one analysis stays enabled.
void ApplyAnalysis(TAnalysisSettings& settings, const TACAnalysis& result);
void ApplyAnalysis(TAnalysisSettings& settings, const TDCAnalysis& result);
void ApplyAnalysis(TAnalysisSettings& settings, const TTranAnalysis& result);

// Keeps only the first enabled record (AC, DC, transient), for settings that
// come from outside, such as a design file written elsewhere.
inline void KeepOneEnabled(TAnalysisSettings& settings) {
    if (settings.AC.Enabled)
        settings.DC.Enabled = false;
    if (settings.AC.Enabled || settings.DC.Enabled)
        settings.Tran.Enabled = false;
}

} // namespace tervan
