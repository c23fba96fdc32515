/*
 * Reads and writes the store's two 32-bit integer values through WithStoreKey, which looks up the
 * store key anew on each call. Only ERROR_SUCCESS becomes TRUE, so a printer without a store name,
 * a missing key or value, or a value that is not exactly 4 bytes each gives FALSE.
 */
#include "store/store_integers.h"

#include "store/store_key.h"
#include "store/store_values.h"

using accounting_store::KeyAccess;
using accounting_store::WithStoreKey;

namespace {

constexpr WCHAR kAccountingStamp[] = u"F3214";
constexpr WCHAR kValueF3216[] = u"F3216";

// Reads into a local first, so the caller's value is left untouched on every failure.
BOOL ReadInteger(HANDLE printer, const WCHAR* name, std::int32_t& value) {
  std::int32_t read = 0;
  if (WithStoreKey(printer, KeyAccess::kRead,
                   [&](HKEY key) { return accounting_store::ReadInt32Value(key, name, read); }) != ERROR_SUCCESS) {
    return FALSE;
  }
  value = read;
  return TRUE;
}

}  // namespace

BOOL ReadAccountingStamp(HANDLE printer, std::int32_t& stamp) { return ReadInteger(printer, kAccountingStamp, stamp); }

BOOL WriteAccountingStamp(HANDLE printer, std::int32_t stamp) {
  // Opens for writing, which creates the key when it is missing, and stores the 4 bytes as
  // REG_BINARY.
  return WithStoreKey(printer, KeyAccess::kWrite, [&](HKEY key) {
           return accounting_store::WriteInt32Value(key, kAccountingStamp, REG_BINARY, stamp);
         }) == ERROR_SUCCESS;
}

BOOL ReadValueF3216(HANDLE printer, std::int32_t& value) { return ReadInteger(printer, kValueF3216, value); }
