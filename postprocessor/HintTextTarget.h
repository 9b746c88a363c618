#pragma once

#include <string>

namespace tervan {

// Where the output reader shows what it is doing ("Reading outputfile"): the
// graph window passes on to the hint bar; headless callers give none.
class THintTextTarget {
public:
    virtual ~THintTextTarget() = default;
    // Shows a free text; an empty text clears it.
    virtual void SetText(const std::string& text) = 0;
};

} // namespace tervan
