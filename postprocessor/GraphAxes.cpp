/*
 * Works out the lines and labels of a graph's two axes in whole pixels, with y measured from the
 * bottom edge; nothing is drawn here. ComputeAxes lays down both axes, the end labels and the x
 * title, and passes the one layout to LinearTicks or LogTicks for the marks in between. Those
 * leave the end labels to ComputeAxes, so no end is labelled twice. The y axis is divided evenly
 * even when the x axis is logarithmic.
 */
#include "postprocessor/GraphAxes.h"

#include "postprocessor/NumberFormat.h"

#include <cmath>

namespace tervan {

namespace {

constexpr int M = kGraphMargin;

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

void LinearTicks(TAxesLayout& axes, const TGraphScale& s, std::uint16_t digits, int w) {
    for (int i = 1; i <= 4; ++i) {
        const long double value = s.XMin + (s.XMax - s.XMin) * i / 5;
        // Multiplying before dividing keeps the truncation below one pixel: across 504 pixels the
        // fourth mark falls at 403, not at 4 x 100.
        const int px = M + (i * (w - 2 * M)) / 5;
        axes.Labels.push_back({px, M - 5, FormatNumber(value, digits), THAlign::Centre,
                               TVAlign::Top, TLabelFont::Normal, true});
        axes.Lines.push_back({px, M - 5, px, M + 5});
    }
}

// The decades and their minor ticks between the ends. Ends at powers of ten
// (the whole table) are taken as exact; a zoomed axis may end anywhere, and
// only what lies within its ends is marked.
void LogTicks(TAxesLayout& axes, const TGraphScale& s, std::uint16_t digits) {
    // Both ends must be above zero, as their logarithms become the integer loop bounds.
    const double exactMin = static_cast<double>(std::log10(s.XMin));
    const double exactMax = static_cast<double>(std::log10(s.XMax));
    const auto snap = [](double v) {
        return std::fabs(v - std::round(v)) < 1E-9 ? std::round(v) : v;
    };
    // Without the snap, a logarithm a hair above 3 would raise hi by one, and 1000 would be
    // labelled again over the end label.
    const double logMin = snap(exactMin), logMax = snap(exactMax);
    const int lo = static_cast<int>(std::floor(logMin));
    const int hi = static_cast<int>(std::ceil(logMax)) - 1;
    const auto px = [&](long double value) {
        // XScale is in decades per pixel: at 0.01, a value ten times XMin lies 100 pixels right of
        // the margin.
        return Round(static_cast<double>((std::log10(value) - logMin) / s.XScale) + M);
    };
    const auto within = [&](long double value) {
        // The tolerance keeps a mark standing on an end, since power() is rounded.
        const double v = static_cast<double>(std::log10(value));
        return v >= logMin - 1E-9 && v <= logMax + 1E-9;
    };
    const auto power = [](int d) { return std::exp(d * std::log(10.0L)); };
    for (int d = lo; d <= hi; ++d) {
        for (int m = 2; m <= 9; ++m) {
            if (!within(m * power(d)))
                continue;
            const int x = px(m * power(d));
            axes.Lines.push_back({x, M - 3, x, M + 3});
        }
        // The next power is the right end or past it: from 1 to 1000, d runs 0 to 2 and only 10
        // and 100 are labelled.
        if (d == hi)
            continue;
        const long double decade = power(d + 1);
        if (!within(decade))
            continue;
        const int x = px(decade);
        axes.Labels.push_back({x, M - 5, FormatNumber(decade, digits), THAlign::Centre,
                               TVAlign::Top, TLabelFont::Normal, true});
        axes.Lines.push_back({x, M - 5, x, M + 5});
    }
}

} // namespace

TAxesLayout ComputeAxes(const TGraphScale& s, const std::string& xTitle, std::uint16_t digits,
                        int w, int h) {
    TAxesLayout axes;
    axes.Lines.push_back({M, h - M, M, M});
    axes.Lines.push_back({M, M, w - M, M});
    // End labels are aligned inwards, so their text runs along the axis and not past its end.
    axes.Labels.push_back({w - M, M - 5, FormatNumber(s.XMax, digits), THAlign::Right, TVAlign::Top,
                           TLabelFont::Normal});
    axes.Lines.push_back({w - M, M - 5, w - M, M + 5});
    axes.Labels.push_back(
        {M, M - 5, FormatNumber(s.XMin, digits), THAlign::Left, TVAlign::Top, TLabelFont::Normal});
    if (s.Linear)
        LinearTicks(axes, s, digits, w);
    else
        LogTicks(axes, s, digits);
    axes.Labels.push_back({w / 2, 0, xTitle, THAlign::Centre, TVAlign::Bottom, TLabelFont::Bold});

    axes.Labels.push_back({M - 5, M, FormatNumber(s.YMin, digits), THAlign::Left, TVAlign::Bottom,
                           TLabelFont::Rotated});
    axes.Labels.push_back({M - 5, h - M, FormatNumber(s.YMax, digits), THAlign::Right,
                           TVAlign::Bottom, TLabelFont::Rotated});
    axes.Lines.push_back({M - 5, h - M, M + 5, h - M});
    for (int i = 1; i <= 3; ++i) {
        const long double value = s.YMin + (s.YMax - s.YMin) * i / 4;
        const int py = M + (i * (h - 2 * M)) / 4;
        axes.Labels.push_back({M - 5, py, FormatNumber(value, digits), THAlign::Centre,
                               TVAlign::Bottom, TLabelFont::Rotated, true});
        axes.Lines.push_back({M - 5, py, M + 5, py});
    }
    return axes;
}

} // namespace tervan
