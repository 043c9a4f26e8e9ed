#pragma once
// How the process's heap treats large blocks; called once, first thing in the program.

namespace engine {

// Blocks of 512 KiB and more (rasters of large pictures, their textures, decoded music) each get
// pages of their own and go back to the system when freed. glibc's allocator otherwise raises that
// bound to the largest block freed so far, after which freed rasters stay in the heap: a game that
// rasterises pictures as screens come and go would keep growing. The bound stays above the few
// hundred KiB the renderer takes and frees every frame, which would cost a mapping each time.
// Nothing on other C libraries.
void ReturnLargeBlocksToTheSystem();

}  // namespace engine
