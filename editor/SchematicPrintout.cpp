/*
 * Draws one page of a design in two steps: the printed area is first mapped onto a page size, then
 * the objects and nodes are drawn through a device that uses the mapping. The QPainter overload
 * does both; a caller with its own device must call SetPrintParams first.
 */
#include "editor/SchematicPrintout.h"

#include "editor/PageDevice.h"
#include "editor/ViewMapping.h"
#include "model/Design.h"
#include "model/Node.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace tervan {

namespace {

constexpr std::int16_t HalfWorld = WorldSize / 2;
// Top is the positive half and Bottom the negative one, as vertical coordinates grow upwards in
// the design.
constexpr TRect WholeWorld{-HalfWorld, HalfWorld, HalfWorld, -HalfWorld};

} // namespace

TSchematicPrintout::TSchematicPrintout(TDesign& design, std::string title, TPrintSettings settings)
    : design_(design), title_(std::move(title)), settings_(settings) {}

bool TSchematicPrintout::HasPrintArea() const {
    const TRect bounds = PrintBounds(design_, settings_.Range);
    if (bounds.IsEmpty())
        return false;
    // A single horizontal line has equal Top and Bottom: it can be printed at a fixed scale but
    // gives no height to fit.
    return settings_.Scale != TPrintSettings::FitToPage ||
           (bounds.Left != bounds.Right && bounds.Top != bounds.Bottom);
}

bool TSchematicPrintout::SetPrintParams(int pageWidth, int pageHeight) {
    if (!HasPrintArea())
        return false;
    const auto mapping =
        MapToPage(PrintBounds(design_, settings_.Range), settings_.Scale, pageWidth, pageHeight);
    if (!mapping)
        return false;
    // Assigned only on success, so a failed call leaves the earlier mapping in place.
    mapping_ = *mapping;
    return true;
}

void TSchematicPrintout::PrintPage(TDrawDevice& device) {
    const bool all = settings_.Range == TPrintSettings::AllObjects;
    for (TSchematicObject* object : design_.Objects)
        if (all || object->State == osSelected)
            object->Draw(device, WholeWorld);
    for (TNode* node : design_.Nodes)
        if (all || node->NodeState() != asNoneSelected)
            node->Draw(device, WholeWorld);
}

bool TSchematicPrintout::PrintPage(QPainter& painter) {
    const QPaintDevice* target = painter.device();
    if (!target)
        return false;
    const double dpi = target->logicalDpiX();
    // At 600 dpi this is 6.25, so a device 4800 pixels wide is a page of 768 page pixels. Rounding
    // down keeps the page within the device.
    const double devicePixels = dpi / PagePixelsPerInch;
    const int pageWidth = static_cast<int>(std::floor(target->width() / devicePixels));
    const int pageHeight = static_cast<int>(std::floor(target->height() / devicePixels));
    if (!SetPrintParams(pageWidth, pageHeight))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    TPageDevice device(painter, mapping_, devicePixels, dpi);
    PrintPage(device);
    return true;
}

} // namespace tervan
