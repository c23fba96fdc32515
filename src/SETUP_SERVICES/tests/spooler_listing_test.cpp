// The services' way of asking an enumerating spooler call: what the call answers decides, never a last error
// it leaves behind.

#include <gtest/gtest.h>

#include <cstring>

#include "ports/spooler_listing.h"

namespace {

// A spooler call as the listing makes it: the first answer, with the last error it leaves, and, when that
// asks for a buffer, the second answer.
struct ListingCallCase {
  const char* what;
  BOOL firstAnswer;
  DWORD firstError;  // left behind, whether the call failed or not
  BOOL secondAnswer = TRUE;
  SpoolerListing::Outcome outcome = SpoolerListing::kNotAsked;
  DWORD error = ERROR_SUCCESS;
  bool unreadable = false;
  DWORD count = 0;
};

constexpr DWORD kListedRecords = 3;

TEST(SpoolerListingTest, TheCallsAnswerDecides) {
  const ListingCallCase cases[] = {
      {"nothing to list", TRUE, ERROR_SUCCESS},
      {"nothing to list, with a stale last error", TRUE, ERROR_FILE_NOT_FOUND},
      {"a stopped spooler", FALSE, RPC_S_SERVER_UNAVAILABLE, TRUE, SpoolerListing::kNotAsked,
       RPC_S_SERVER_UNAVAILABLE, true},
      {"records filled", FALSE, ERROR_INSUFFICIENT_BUFFER, TRUE, SpoolerListing::kFilled, ERROR_SUCCESS, false,
       kListedRecords},
      {"the second call failed", FALSE, ERROR_INSUFFICIENT_BUFFER, FALSE, SpoolerListing::kFailed,
       ERROR_INVALID_LEVEL, true},
  };
  for (const ListingCallCase& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    const SpoolerListing listing = ListFromSpooler([&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
      if (++calls == 1) {
        *needed = 24;
        SetLastError(c.firstError);
        return c.firstAnswer;
      }
      EXPECT_NE(buffer, nullptr);
      EXPECT_EQ(size, 34u) << "the size asked for and 10 bytes more";
      if (!c.secondAnswer) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
      }
      std::memset(buffer, 0xAB, 24);
      *returned = kListedRecords;
      return TRUE;
    });
    EXPECT_EQ(listing.outcome, c.outcome);
    EXPECT_EQ(listing.error, c.error);
    EXPECT_EQ(listing.Unreadable(), c.unreadable);
    EXPECT_EQ(listing.count, c.count);
  }
}

}  // namespace
