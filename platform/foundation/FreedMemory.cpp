/*
 * Asks glibc to return freed heap on a later main-loop turn, merging repeated requests before then
 * into one.
 */
#include "platform/foundation/FreedMemory.h"

#include "platform/foundation/RunLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pf::memory {

void releaseFreedMemorySoon() {
    static bool queued = false;
    if (queued) return;
    queued = true;
    runloop::postMain([] {
        queued = false;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
}

}  // namespace pf::memory
