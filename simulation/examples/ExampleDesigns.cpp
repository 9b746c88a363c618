#include "simulation/examples/ExampleDesigns.h"

#include "model/Component.h"
#include "model/Meter.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "simulation/DesignDocument.h"
#include "simulation/examples/DesignBuilder.h"

#include <algorithm>

namespace tervan {

namespace {

// Meter modes used below.
constexpr std::uint8_t kVoltage = 0;
constexpr std::uint8_t kDecibels = 5;
constexpr std::uint8_t kCurrent = 6;

void OnlyAnalysis(TAnalysisSettings& a, bool ac, bool dc, bool tran) {
    a.AC.Enabled = ac;
    a.DC.Enabled = dc;
    a.Tran.Enabled = tran;
}

// An RC low-pass filter with its corner near 1 kHz, swept from 10 Hz to
// 100 kHz; the meter shows the output in decibels.
bool BuildRcLowPass(TDesignDocument& doc) {
    doc.Design.Title = "RC low-pass filter, 1 kHz";
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("AC v&oltage source", {-100, 0}, {"1"});
    TComponent* r1 = b.Place("&Resistor", {0, 100}, {"1K"});
    TComponent* c1 = b.Place("&Capacitor", {100, 0}, {"159N"});
    TComponent* g1 = b.PlaceGround({0, -70});
    TMeter* m1 = b.PlaceMeter(kDecibels, {200, 0});
    b.Wire(v1, 0, r1, 0);
    b.Wire(r1, 1, c1, 0);
    b.Wire(v1, 1, c1, 1);
    b.Wire(g1, 0, {0, -30});
    b.Wire(m1, 1, c1, 0);
    b.Wire(m1, 0, c1, 1);
    const bool ok = b.Finish();
    OnlyAnalysis(doc.Analyses, true, false, false);
    doc.Analyses.AC.Points = "20";
    doc.Analyses.AC.StartFrequency = "10";
    doc.Analyses.AC.StopFrequency = "100K";
    return ok;
}

// A half-wave rectifier with a smoothing capacitor on a 50 Hz sine; meters on
// the input and the output.
bool BuildDiodeRectifier(TDesignDocument& doc) {
    doc.Design.Title = "Half-wave rectifier";
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("Sine &wave voltage source", {-100, 0}, {"0", "10", "50"});
    TComponent* d1 = b.Place("Diod&e", {0, 100}, {"1N4001"});
    TComponent* r1 = b.Place("&Resistor", {100, 0}, {"1K"});
    TComponent* c1 = b.Place("&Capacitor", {200, 0}, {"100U"});
    TComponent* g1 = b.PlaceGround({0, -70});
    TMeter* m1 = b.PlaceMeter(kVoltage, {-200, 0});
    TMeter* m2 = b.PlaceMeter(kVoltage, {300, 0});
    b.Wire(v1, 0, d1, 0);
    b.Wire(d1, 1, r1, 0);
    b.Wire(r1, 0, c1, 0);
    b.Wire(v1, 1, r1, 1);
    b.Wire(r1, 1, c1, 1);
    b.Wire(g1, 0, {0, -30});
    b.Wire(m1, 1, v1, 0);
    b.Wire(m1, 0, v1, 1);
    b.Wire(m2, 1, c1, 0);
    b.Wire(m2, 0, c1, 1);
    const bool ok = b.Finish();
    OnlyAnalysis(doc.Analyses, false, false, true);
    doc.Analyses.Tran.PrintStep = "0.1M";
    doc.Analyses.Tran.StopTime = "60M";
    return ok;
}

// A common-emitter stage with voltage-divider bias on 12 V, driven through a
// coupling capacitor; the meter shows the collector in decibels.
bool BuildTransistorAmplifier(TDesignDocument& doc) {
    doc.Design.Title = "Common-emitter amplifier";
    TDesignBuilder b(doc);
    TComponent* q1 = b.Place("&NPN transistor", {0, 0}, {"2N2222"});
    TComponent* rc = b.Place("&Resistor", {20, 100}, {"4.7K"});
    TComponent* re = b.Place("&Resistor", {20, -100}, {"1K"});
    TComponent* rb1 = b.Place("&Resistor", {-100, 100}, {"47K"});
    TComponent* rb2 = b.Place("&Resistor", {-100, -100}, {"10K"});
    TComponent* c1 = b.Place("&Capacitor", {-250, 0}, {"10U"});
    TComponent* vcc = b.Place("&DC voltage source", {150, 0}, {"12"});
    TComponent* vin = b.Place("AC v&oltage source", {-350, 0}, {"10M"});
    TDesignBuilder::Rename(vin, "VIN");
    TComponent* g1 = b.PlaceGround({-40, -170});
    TComponent* g2 = b.PlaceGround({-350, -70});
    TMeter* m1 = b.PlaceMeter(kDecibels, {80, 0});
    b.Wire(rc, 1, q1, 0);
    b.Wire(q1, 2, re, 0);
    b.Wire(rb1, 1, rb2, 0);
    b.Wire(q1, 1, {-100, 0});
    b.Wire(rb1, 0, rc, 0);
    b.Wire(rc, 0, vcc, 0);
    b.Wire(rb2, 1, re, 1);
    b.Wire(re, 1, vcc, 1);
    b.Wire(g1, 0, {-40, -130});
    b.Wire(vin, 0, c1, 0);
    b.Wire(c1, 1, {-100, -30});
    b.Wire(vin, 1, g2, 0);
    b.Wire(m1, 1, q1, 0);
    b.Wire(m1, 0, {80, -130});
    const bool ok = b.Finish();
    OnlyAnalysis(doc.Analyses, true, false, false);
    doc.Analyses.AC.Points = "10";
    doc.Analyses.AC.StartFrequency = "10";
    doc.Analyses.AC.StopFrequency = "10MEG";
    return ok;
}

// An inverting amplifier with a gain of -10 around the UA741 macro-model, on
// the library's operational amplifier symbol, on +/-15 V, with a 1 kHz sine at
// its input. The feedback runs over the top and crosses the positive supply's
// wire without joining it.
bool BuildOpampInverter(TDesignDocument& doc) {
    doc.Design.Title = "Inverting amplifier, gain -10";
    TDesignBuilder b(doc);
    // Pins: 0 non-inverting input (-40,-10), 1 inverting input (-40,10),
    // 2 positive supply (0,30), 3 negative supply (0,-30), 4 output (40,0).
    TComponent* x1 = b.Place("Operational ampli&fier", {0, 0}, {"UA741"});
    TComponent* vp = b.Place("&DC voltage source", {60, 130}, {"15"});
    TComponent* vn = b.Place("&DC voltage source", {60, -100}, {"15"});
    TComponent* vin = b.Place("Sine &wave voltage source", {-240, -20}, {"0", "0.1", "1K"});
    TDesignBuilder::Rename(vin, "VIN");
    TComponent* r1 = b.Place("&Resistor", {-150, 40}, {"1K"});
    TComponent* r2 = b.Place("&Resistor", {100, 30}, {"10K"});
    TComponent* g1 = b.PlaceGround({100, 90});
    TComponent* g2 = b.PlaceGround({100, -80});
    TComponent* g3 = b.PlaceGround({-80, -50});
    TComponent* g4 = b.PlaceGround({-240, -90});
    TComponent* g5 = b.PlaceGround({160, -100});
    TMeter* m1 = b.PlaceMeter(kVoltage, {160, -30});
    b.Wire(x1, 2, vp, 0);
    b.Wire(vp, 1, g1, 0);
    b.Wire(x1, 3, vn, 1);
    b.Wire(vn, 0, g2, 0);
    b.Wire(x1, 0, g3, 0);
    b.Wire(r1, 1, x1, 1);
    b.Wire(vin, 0, {-240, 70});
    b.Wire({-240, 70}, TDesignBuilder::Pin(r1, 0));
    b.Wire(vin, 1, g4, 0);
    b.Wire(x1, 4, r2, 1);
    b.Wire(r2, 0, {-100, 60});
    b.Wire({-100, 60}, {-100, 10});
    b.Wire(m1, 1, r2, 1);
    b.Wire(m1, 0, g5, 0);
    const bool ok = b.Finish();
    OnlyAnalysis(doc.Analyses, false, false, true);
    doc.Analyses.Tran.PrintStep = "10U";
    doc.Analyses.Tran.StopTime = "3M";
    return ok;
}

// The forward characteristic of a 1N4148: the source is swept from 0 to 5 V
// through 100 ohm; the ammeter shows the diode current, the meter its voltage.
bool BuildDiodeSweep(TDesignDocument& doc) {
    doc.Design.Title = "Diode characteristic (DC sweep)";
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("&DC voltage source", {-100, 0}, {"0"});
    TMeter* a1 = b.PlaceMeter(kCurrent, {0, 100});
    TComponent* r1 = b.Place("&Resistor", {100, 100}, {"100"});
    TComponent* d1 = b.Place("Diod&e", {100, 0}, {"1N4148"});
    TComponent* g1 = b.PlaceGround({0, -70});
    TMeter* m1 = b.PlaceMeter(kVoltage, {200, 0});
    b.Wire(v1, 0, a1, 0);
    b.Wire(a1, 1, r1, 0);
    b.Wire(r1, 1, d1, 0);
    b.Wire(d1, 1, v1, 1);
    b.Wire(g1, 0, {0, -30});
    b.Wire(m1, 1, d1, 0);
    b.Wire(m1, 0, d1, 1);
    const bool ok = b.Finish();
    OnlyAnalysis(doc.Analyses, false, true, false);
    doc.Analyses.DC.Source = v1;
    doc.Analyses.DC.StartVoltage = "0";
    doc.Analyses.DC.StopVoltage = "5";
    doc.Analyses.DC.Step = "0.05";
    return ok;
}

} // namespace

const std::vector<TExampleDesign>& ExampleDesigns() {
    static const std::vector<TExampleDesign> examples = {
        {"rc-lowpass.gef", BuildRcLowPass},
        {"diode-rectifier.gef", BuildDiodeRectifier},
        {"transistor-amplifier.gef", BuildTransistorAmplifier},
        {"opamp-inverter.gef", BuildOpampInverter},
        {"diode-sweep.gef", BuildDiodeSweep},
    };
    return examples;
}

namespace {

// The editor's drawing area in logical units (its WorldSize) and the client
// area an example is laid out for, about that of a first editor window on a
// 1280 x 800 screen: the stored view centres the design there at 100 %, so an
// opened example shows its circuit rather than a far corner.
constexpr std::int32_t kWorldSize = 10000;
constexpr std::int32_t kClientWidth = 820;
constexpr std::int32_t kClientHeight = 440;

TDesignView CentredView(const TDesign& design) {
    TRect r;
    for (const auto& object : design.Objects)
        object->GetBounds(r);
    const std::int32_t cx = (r.Left + r.Right) / 2;
    const std::int32_t cy = (r.Top + r.Bottom) / 2;
    TDesignView view;
    view.Zoom = 100;
    view.XRange = kWorldSize - kClientWidth;
    view.YRange = kWorldSize - kClientHeight;
    view.XPos = std::clamp(kWorldSize / 2 + cx - kClientWidth / 2, 0, view.XRange);
    view.YPos = std::clamp(kWorldSize / 2 - cy - kClientHeight / 2, 0, view.YRange);
    return view;
}

} // namespace

bool WriteExampleDesigns(const std::string& directory) {
    for (const TExampleDesign& example : ExampleDesigns()) {
        TDesignDocument doc;
        doc.Design.FileName = example.FileName;
        if (!example.Build(doc)) {
            ShowMessage("Examples", std::string("Could not build ") + example.FileName +
                                        " with this component library.");
            return false;
        }
        doc.View = CentredView(doc.Design);
        if (!doc.Write(JoinPath(directory, example.FileName)))
            return false;
    }
    return true;
}

} // namespace tervan
