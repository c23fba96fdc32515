#pragma once
// An enumerating spooler call (EnumPortsW, EnumMonitorsW, EnumPrintersW, EnumJobsW) asked the way the
// services ask: first without a buffer; only when that fails with ERROR_INSUFFICIENT_BUFFER is a zeroed
// buffer of the size asked for and 10 bytes more filled by a second call.

#include <vector>

#include "base/winerror.h"
#include "base/wintypes.h"

struct SpoolerListing {
  enum Outcome {
    kNotAsked,  // the first call did not ask for a buffer: it succeeded, or failed another way (`error`)
    kFilled,
    kFailed,  // the second call failed
  };
  Outcome outcome = kNotAsked;
  DWORD error = ERROR_SUCCESS;  // the last error of the call that decided the outcome, when it failed
  std::vector<BYTE> buffer;
  DWORD count = 0;

  // The spooler could not tell: only a first call that succeeds lists nothing; any other failure (a stopped
  // spooler among them) is no empty list.
  bool Unreadable() const { return outcome == kFailed || (outcome == kNotAsked && error != ERROR_SUCCESS); }

  template <typename Record>
  const Record* Records() const {
    return reinterpret_cast<const Record*>(buffer.data());
  }
};

// `call(buffer, size, &needed, &returned)` is the spooler call with its other arguments bound. Throws
// std::bad_alloc when the buffer cannot be had.
template <typename Call>
SpoolerListing ListFromSpooler(Call call) {
  SpoolerListing listing;
  DWORD needed = 0;
  DWORD returned = 0;
  // A call that succeeds has nothing to list, whatever last error it leaves behind.
  if (call(nullptr, 0, &needed, &returned)) return listing;
  if (const DWORD error = GetLastError(); error != ERROR_INSUFFICIENT_BUFFER) {
    listing.error = error;
    return listing;
  }
  listing.buffer.assign(needed + 10, 0);
  if (!call(listing.buffer.data(), needed + 10, &needed, &returned)) {
    listing.outcome = SpoolerListing::kFailed;
    listing.error = GetLastError();
    return listing;
  }
  listing.outcome = SpoolerListing::kFilled;
  listing.count = returned;
  return listing;
}
