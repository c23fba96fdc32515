#pragma once
// The block scrambler of the definition file, the profile and custom-size files and the stored per-user
// value. Stateless: construct one where needed. Scrambling and descrambling are the same operation.

#include "base/wintypes.h"

class CDecryptEncrypt {
 public:
  // Byte i becomes byte i XOR table byte i, for a length of at most one block (longer is cut to a block).
  void XorBlock(BYTE* buffer, DWORD length) const;
  // XorBlock over consecutive 1000-byte blocks; a short last block uses the first table bytes.
  void TransformBuffer(BYTE* buffer, DWORD length) const;

  // Writes the data scrambled, block by block through a local buffer. FALSE when a write fails.
  BOOL WriteScrambled(HANDLE file, const BYTE* data, DWORD length) const;
  // Reads from the current position to the end of the file into the buffer, descrambled, then closes
  // the file. FALSE (ERROR_INSUFFICIENT_BUFFER) without reading when the rest of the file exceeds the
  // capacity; FALSE when a read fails or comes up short. bytesRead gets the number of bytes delivered.
  BOOL ReadScrambled(HANDLE file, BYTE* buffer, DWORD capacity, DWORD& bytesRead) const;

  // Creates (or empties) the file and writes the data scrambled; a read-only file gets its attributes
  // cleared and one more try. FALSE when the file cannot be written.
  BOOL WriteScrambledFile(LPCWSTR name, const BYTE* data, DWORD length) const;
  // Opens the file and reads it as ReadScrambled does. FALSE when it cannot be opened or does not fit.
  BOOL ReadScrambledFile(LPCWSTR name, BYTE* buffer, DWORD capacity, DWORD& bytesRead) const;
};
