#pragma once

namespace engine {

// Gives the free memory inside the C heap back to the system (glibc's malloc_trim: the free
// pages in the middle of the heap as well as its top); nothing where the C library has no such
// call. Worth its cost (a walk over the free chunks) at a screen change, where a scene's
// pictures and canvases, some of them megabytes each, have just been freed: glibc serves
// blocks that size from its heap once frees have raised its mmap threshold, and the holes they
// leave would otherwise stay resident and grow the heap from one screen to the next.
void releaseFreeHeapMemory();

// From now on, blocks of 256 KiB and more (the pixels of pictures and canvases, read-backs) are
// mapped on their own and go back to the system when freed, instead of being placed in the
// heap where they leave holes. glibc would otherwise raise that limit by itself after such
// frees, up to 32 MiB. The director calls it once; nothing where the C library has no such
// setting.
void keepLargeBlocksOutOfTheHeap();

}  // namespace engine
