#include "base/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "base/heap_seams.h"

namespace {

bool all_zero(const void* p, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i]) return false;
  }
  return true;
}

TEST(Memory, LocalBlocksAreSizedZeroedAndRecognised) {
  HLOCAL block = LocalAlloc(LPTR, 600);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(all_zero(block, 600));
  EXPECT_EQ(LocalSize(block), 600u);
  EXPECT_EQ(LocalFlags(block), 0u);  // a valid fixed block: no flags, no locks
  EXPECT_EQ(LocalFree(block), nullptr);
}

TEST(Memory, ForeignPointersAreToldApartWithoutTouchingThem) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, 64);
  auto foreign = std::make_unique<char[]>(64);
  for (void* bad : {static_cast<void*>(static_cast<char*>(block) + 8), static_cast<void*>(foreign.get())}) {
    SetLastError(0);
    EXPECT_EQ(LocalFlags(bad), LMEM_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(LocalSize(bad), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(LocalFree(bad), bad);  // a failed free answers the handle
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  EXPECT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(LocalFree(block), block) << "a block is freed once";
}

TEST(Memory, FixedBlocksGrowInPlaceOnlyUnlessAllowedToMove) {
  auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, 16));
  std::memcpy(block, "0123456789abcdef", 16);
  SetLastError(0);
  EXPECT_EQ(LocalReAlloc(block, 1 << 20, LMEM_ZEROINIT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(LocalSize(block), 16u) << "a failed reallocation leaves the block as it was";

  auto* grown = static_cast<char*>(LocalReAlloc(block, 1 << 20, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "0123456789abcdef", 16), 0);
  EXPECT_TRUE(all_zero(grown + 16, (1 << 20) - 16));
  EXPECT_EQ(LocalSize(grown), static_cast<SIZE_T>(1 << 20));
  auto* shrunk = static_cast<char*>(LocalReAlloc(grown, 8, 0));
  EXPECT_EQ(shrunk, grown) << "shrinking never moves";
  EXPECT_EQ(LocalSize(shrunk), 8u);
  LocalFree(shrunk);
}

TEST(Memory, MovableGlobalBlocksCountLocks) {
  HGLOBAL movable = GlobalAlloc(GHND, 256);
  void* p = GlobalLock(movable);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(all_zero(p, 256));
  GlobalLock(movable);
  EXPECT_EQ(GlobalFlags(movable) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(movable));
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_FALSE(GlobalUnlock(movable));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked now";
  EXPECT_FALSE(GlobalUnlock(movable));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(movable), nullptr);

  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  EXPECT_TRUE(GlobalUnlock(fixed)) << "fixed blocks have no lock count";
  EXPECT_EQ(GlobalSize(fixed), 4u);
  GlobalFree(fixed);
}

TEST(Memory, ProcessHeapBlocks) {
  const HANDLE heap = GetProcessHeap();
  ASSERT_EQ(heap, GetProcessHeap());
  auto* block = static_cast<char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 100));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(all_zero(block, 100));
  EXPECT_EQ(HeapSize(heap, 0, block), 100u);
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 1 << 20), nullptr);
  block = static_cast<char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 1000));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(all_zero(block, 1000));
  EXPECT_TRUE(HeapFree(heap, 0, block));
  EXPECT_EQ(HeapSize(heap, 0, block), static_cast<SIZE_T>(-1));
  EXPECT_FALSE(HeapFree(heap, 0, block));
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));
}

TEST(Memory, TheHeapSeamFailsBlocksFromItsSizeOnUntilLifted) {
  winplat::memory::fail_heap_blocks_from(1000);
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 1000), nullptr);
  void* below = HeapAlloc(GetProcessHeap(), 0, 999);
  EXPECT_NE(below, nullptr);
  void* local = LocalAlloc(LMEM_FIXED, 5000);
  EXPECT_NE(local, nullptr) << "the heap's blocks only";
  winplat::memory::fail_heap_blocks_from(0);
  void* lifted = HeapAlloc(GetProcessHeap(), 0, 5000);
  EXPECT_NE(lifted, nullptr);
  HeapFree(GetProcessHeap(), 0, below);
  HeapFree(GetProcessHeap(), 0, lifted);
  LocalFree(local);
}

TEST(Memory, OneAllocatorServesEveryCallAndThread) {
  // A block made by one call family and thread is freed by another, as blocks pass between modules.
  void* from_heap = nullptr;
  std::thread([&] { from_heap = HeapAlloc(GetProcessHeap(), 0, 32); }).join();
  EXPECT_EQ(LocalSize(from_heap), 32u);
  EXPECT_EQ(LocalFree(from_heap), nullptr);
  void* from_local = LocalAlloc(LMEM_FIXED, 48);
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, from_local), 48u);
  bool freed = false;
  std::thread([&] { freed = HeapFree(GetProcessHeap(), 0, from_local); }).join();
  EXPECT_TRUE(freed);
}

}  // namespace
