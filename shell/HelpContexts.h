#pragma once

#include <string_view>

namespace tervan {

// The help file's context numbers: 1000 to 1002 are the file, settings and
// AC analysis dialogs' own; the rest are Tervan's, one per dialog, so every
// Help button and F1 over any dialog opens that dialog's page.
enum THelpContext : int {
    hcFileDialog = 1000,
    hcSettings = 1001,
    hcACAnalysis = 1002,
    hcDCAnalysis = 1003,
    hcTranAnalysis = 1004,
    hcProperties = 1005,
    hcMeter = 1006,
    hcSubcircuitProperties = 1007,
    hcSubcircuitType = 1008,
    hcStatistics = 1009,
    hcPrintSettings = 1010,
    hcPostprocessor = 1011,
    hcGraphSelection = 1012,
    hcSearch = 1013,
    hcReplace = 1014,
    hcSimulation = 1015,
    hcProgress = 1016,
};

struct THelpContextEntry {
    std::string_view ResourceName; // the dialog's resource name
    THelpContext Context;
};

// Every context the program uses, by the resource name of its dialog.
inline constexpr THelpContextEntry HelpContexts[] = {
    {"FILE", hcFileDialog},
    {"SETTINGS", hcSettings},
    {"AC_ANALYSIS", hcACAnalysis},
    {"DC_ANALYSIS", hcDCAnalysis},
    {"TRAN_ANALYSIS", hcTranAnalysis},
    {"PROPERTIES", hcProperties},
    {"METER_INFO", hcMeter},
    {"SUBCKTPROPERTIES", hcSubcircuitProperties},
    {"SUBCKTTYPE", hcSubcircuitType},
    {"STATISTICS", hcStatistics},
    {"PRINTERSETTINGS", hcPrintSettings},
    {"POSTPROC_SETTINGS", hcPostprocessor},
    {"GRAPHINFO", hcGraphSelection},
    {"SEARCH_TEXT", hcSearch},
    {"REPLACE_TEXT", hcReplace},
    {"SIMULATION", hcSimulation},
    {"PROGRESS", hcProgress},
};

// The context of a dialog by its resource name; 0 (the contents) for none.
constexpr int HelpContextFor(std::string_view resourceName) {
    for (const THelpContextEntry& c : HelpContexts) {
        if (c.ResourceName == resourceName)
            return c.Context;
    }
    return 0;
}

} // namespace tervan
