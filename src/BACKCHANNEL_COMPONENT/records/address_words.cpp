/*
 * Keeps one process-wide table from address words to heap blocks, guarded by a mutex, so words are
 * issued, resolved and freed only through it. A block is allocated before the lock is taken and
 * then registered under the next free word. Freeing removes the entry under the lock and releases
 * the block afterwards.
 */
#include "records/address_words.h"

#include <mutex>
#include <unordered_map>

#include "base/memory.h"

namespace {

// Several queries of one process may fill and free records at once.
struct AddressTable {
  std::mutex mutex;
  std::unordered_map<AddressWord, AddressedBlock> blocks;
  AddressWord lastIssued = 0;
};

AddressTable& Table() {
  static AddressTable table;
  return table;
}

// The next word that is neither 0 nor in use; the caller holds the lock.
AddressWord NextFreeWord(AddressTable& table) {
  do {
    ++table.lastIssued;
  } while (table.lastIssued == 0 || table.blocks.contains(table.lastIssued));
  return table.lastIssued;
}

}  // namespace

AddressWord AllocateAddressedBlock(std::size_t bytes) {
  if (bytes == 0) return 0;
  void* data = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
  if (!data) return 0;
  AddressTable& table = Table();
  const std::lock_guard lock(table.mutex);
  try {
    const AddressWord word = NextFreeWord(table);
    table.blocks.emplace(word, AddressedBlock{data, bytes});
    return word;
  } catch (const std::bad_alloc&) {
    HeapFree(GetProcessHeap(), 0, data);
    return 0;
  }
}

AddressedBlock ResolveAddressWord(AddressWord word) {
  AddressTable& table = Table();
  const std::lock_guard lock(table.mutex);
  const auto found = table.blocks.find(word);
  return found == table.blocks.end() ? AddressedBlock{} : found->second;
}

void FreeAddressedBlock(AddressWord word) {
  AddressTable& table = Table();
  void* data = nullptr;
  {
    const std::lock_guard lock(table.mutex);
    const auto found = table.blocks.find(word);
    if (found == table.blocks.end()) return;
    data = found->second.data;
    table.blocks.erase(found);
  }
  // The entry is already gone, so no other thread can resolve or free this block while it is
  // released outside the lock.
  HeapFree(GetProcessHeap(), 0, data);
}
