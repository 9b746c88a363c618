#pragma once

namespace tervan {

// Gives the pages of freed blocks that the allocator keeps for later back to
// the system. After a large document closes (a 16,000-object design frees
// tens of thousands of small blocks), the process's resident size then falls
// back to what it still uses instead of staying at its peak.
void ReturnFreedMemory();

} // namespace tervan
