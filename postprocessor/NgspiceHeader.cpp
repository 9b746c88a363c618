/*
 * Fills in a two-line layout, heading then titles, for output that is not paged.
 */
#include "postprocessor/NgspiceHeader.h"

namespace tervan {

THeaderInfo NgspiceHeaderInfo() {
    THeaderInfo info;
    info.HeaderLayout = "****\\VARANALYSIS\\VAR\r\n\\TITLES";
    info.SkipFirstColumn = false;
    info.PrintInPages = false;
    info.SameHeader = true;
    return info;
}

} // namespace tervan
