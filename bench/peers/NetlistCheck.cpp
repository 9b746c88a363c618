/*
 * Checks that a netlist describes a ladder of the given size by tallying its elements and what
 * hangs on each net, then comparing the tallies with the expected ones. Problems are collected as
 * text while reading goes on, so one run can report several, and an empty result means that the
 * netlist passed.
 */
#include "bench/peers/NetlistCheck.h"

#include <cctype>
#include <map>
#include <sstream>

namespace tervan::peers {

namespace {

struct TNetUse {
    std::size_t Capacitors = 0;
    std::size_t Sources = 0;
};

bool IsGround(const std::string& net) {
    return net == "0";
}

} // namespace

std::vector<std::string> CheckLadderNetlist(const std::string& text, std::size_t sections,
                                            TNetlistCounts* countsOut) {
    std::vector<std::string> problems;
    TNetlistCounts counts;
    std::map<std::string, TNetUse> nets;
    std::istringstream lines(text);
    std::string line;
    // Dropped unread, because a title such as "RC ladder of 2 sections" would otherwise count as a
    // resistor named RC.
    std::getline(lines, line); // the title line
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        std::string a;
        std::string b;
        if (!(words >> name) || name[0] == '*' || name[0] == '.' || name[0] == '+')
            continue;
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (!(words >> a >> b)) {
            problems.push_back("element " + name + " has fewer than two nodes");
            continue;
        }
        for (const std::string* net : {&a, &b}) {
            // The bare lookup creates an entry with zero counts, so a net touched only by
            // resistors is still counted and fails the last check.
            if (!IsGround(*net))
                nets[*net];
        }
        const bool toGround = IsGround(a) != IsGround(b);
        if (kind == 'R') {
            ++counts.Resistors;
            if (IsGround(a) || IsGround(b))
                problems.push_back("resistor " + name + " is on ground");
        } else if (kind == 'C' || kind == 'V') {
            (kind == 'C' ? counts.Capacitors : counts.Sources) += 1;
            if (!toGround)
                problems.push_back(name + " is not between a net and ground");
            else {
                TNetUse& use = nets[IsGround(a) ? b : a];
                (kind == 'C' ? use.Capacitors : use.Sources) += 1;
            }
        } else {
            ++counts.Others;
        }
    }
    counts.Nets = nets.size();
    const std::size_t n = sections;
    auto expect = [&](const char* what, std::size_t got, std::size_t want) {
        if (got != want)
            problems.push_back(std::string(what) + ": " + std::to_string(got) + ", not " +
                               std::to_string(want));
    };
    // Three sections need 7 elements: 3 resistors, 3 capacitors and 1 source, on 4 nets besides
    // ground.
    expect("elements", counts.Elements(), 2 * n + 1);
    expect("resistors", counts.Resistors, n);
    expect("capacitors", counts.Capacitors, n);
    expect("sources", counts.Sources, 1);
    expect("nets besides ground", counts.Nets, n + 1);
    for (const auto& [net, use] : nets) {
        // The input net carries the source and every later net one capacitor, so the sum must be
        // 1. Only the first offending net, in name order, is reported.
        if (use.Capacitors + use.Sources != 1) {
            problems.push_back("net " + net + " has " + std::to_string(use.Capacitors) +
                               " capacitors and " + std::to_string(use.Sources) + " sources");
            break;
        }
    }
    if (countsOut)
        *countsOut = counts;
    return problems;
}

} // namespace tervan::peers
