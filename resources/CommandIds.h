#pragma once

#include <cstdint>

namespace tervan {

// The command ids of the menus and accelerators, as the windows handle them.
// The menu templates, accelerator and hint tables list the same numbers.
enum TCommandId : std::uint16_t {
    cmPrinterSetup = 103,
    cmPrint = 104,
    cmSettings = 105,
    cmPostprocessorSettings = 106,
    cmRotate = 110,
    cmMirror = 111,
    cmDuplicateGraph = 112,
    cmGraphExportCsv = 120,
    cmGraphExportPicture = 121,
    cmGraphZoomAll = 122,
    cmExportPdf = 123,
    cmExportSvg = 124,
    cmStatistics = 200,
    cmStartSimulation = 301,
    cmACAnalysis = 302,
    cmDCAnalysis = 303,
    cmTransientAnalysis = 304,
    // The graph menu's Scale items share their numbers with the editor's
    // Simulation items.
    cmScaleLinear = 301,
    cmScaleLogarithmic = 302,
    cmZoomIn = 401,
    cmZoomOut = 402,
    cmZoomAll = 403,
    cmZoom50 = 404,
    cmZoom100 = 405,
    cmZoom200 = 406,
    cmShowLabels = 407,
    cmCut = 24320,
    cmCopy = 24321,
    cmPaste = 24322,
    cmDelete = 24323,
    cmUndo = 24325,
    cmFind = 24326,
    cmReplace = 24327,
    cmRedo = 24329,
    cmNew = 24331,
    cmOpen = 24332,
    cmSave = 24333,
    cmSaveAs = 24334,
    cmArrangeIcons = 24335,
    cmTile = 24336,
    cmCascade = 24337,
    cmCloseAll = 24338,
    cmExit = 24340,
};

} // namespace tervan
