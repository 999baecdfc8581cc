#pragma once
// Gives the heap that the program has freed back to the system. The C library keeps freed blocks
// for later allocations, and the threads of a decoder or a web page leave arenas of them behind
// when they end, which the process's resident size keeps counting. A screen that let go of such a
// part (a video player, a web page) asks for this once it has gone.
//
// Main thread only. The release runs on a later turn of the main run loop (so whatever the part
// left to that turn is freed first), once however often it was asked for in between. Where the
// C library cannot release its freed heap, nothing happens.

namespace pf::memory {

void releaseFreedMemorySoon();

}  // namespace pf::memory
