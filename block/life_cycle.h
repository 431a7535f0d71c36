// Declaration of the block to the host, and the DataCache from start to terminate.
#pragma once

#include <cstddef>

#include "host/block_record.h"

namespace ellipsofield {

void mdlDeclareSizes(BlockInstance* S);
void mdlDeclareSampleTimes(BlockInstance* S);
void mdlStart(BlockInstance* S);
void mdlReleaseData(BlockInstance* S);

// The heap mdlStart takes the DataCache and its constants from. mdlStart uses the
// general-purpose heap; tests hand startBlock one that fails.
struct CacheAllocator {
  void* (*allocate)(void* context, std::size_t bytes);
  void (*release)(void* context, void* memory);
  void* context;
};
void startBlock(BlockInstance* S, const CacheAllocator& allocator);
void releaseBlockData(BlockInstance* S, const CacheAllocator& allocator);

}  // namespace ellipsofield
