#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

namespace tervan {

class TDesign;

// Name numbers that give no name twice in one design. The counters are per
// definition, so a DC source and an AC source would both become V1 and the
// simulator would reject the netlist; a number whose name another object of
// the design already carries (compared without case, as the simulator reads
// names) is passed over. The counter still advances past the number taken.
class TUniqueNames {
public:
    // The names the design's objects carry now.
    explicit TUniqueNames(const TDesign& design);

    // The name an object of the definition gets for a number; none for a
    // definition whose objects carry no name.
    using TNameFor = std::function<std::optional<std::string>(int number)>;

    // The number for a new object of library entry libraryIndex: the
    // design's counter, or the next one whose name is free. The counter
    // becomes the number taken + 1, and the name is remembered as used.
    int Take(TDesign& design, std::size_t libraryIndex, const TNameFor& nameFor);

    bool Contains(const std::string& name) const;

private:
    std::unordered_set<std::string> used_;
};

} // namespace tervan
