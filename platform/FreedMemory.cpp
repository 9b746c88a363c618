#include "platform/FreedMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h> // defines __GLIBC__ with glibc
#endif

namespace tervan {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tervan
