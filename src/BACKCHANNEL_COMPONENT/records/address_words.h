#pragma once
// The address words of the result record: each names a zero-filled process-heap block that this component
// allocated. Words are issued from a table of the component's own and resolved only through it, so a word the
// table does not know (never issued, or already freed) resolves to nothing and frees nothing.

#include <cstddef>

#include "backchannel_records_x86.h"

// A zero-filled block of `bytes` with its word; 0 when there is no memory (or `bytes` is 0).
AddressWord AllocateAddressedBlock(std::size_t bytes);

// The block a word names, and its size in bytes; null (size 0) for 0 or a word the table does not know.
struct AddressedBlock {
  void* data = nullptr;
  std::size_t bytes = 0;
};
AddressedBlock ResolveAddressWord(AddressWord word);

// Frees the block and forgets the word; a word the table does not know frees nothing.
void FreeAddressedBlock(AddressWord word);

// The block as an object of T, or null when the word names nothing or a block too small for one.
template <class T>
T* ResolveAs(AddressWord word) {
  const AddressedBlock block = ResolveAddressWord(word);
  return block.bytes >= sizeof(T) ? static_cast<T*>(block.data) : nullptr;
}
