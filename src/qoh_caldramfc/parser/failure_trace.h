#pragma once
// The parser's catch of everything its DOM calls may throw: a debug line per failure, then the method's
// failure result.

#include <exception>

#include "xml/msxml2.h"

// The two debug lines of one method. In `comError`, %s stands for the COM error's description; in `other`
// (any other exception), %d for the thread's last Windows error as a decimal. A method with one line for
// every kind gives the same text twice.
struct FailureLines {
  const char* comError;
  const char* other;
};

// Writes the line for the exception being handled (call only inside a catch).
void TraceCurrentFailure(const FailureLines& lines) noexcept;

// Runs `body`; when it throws, writes the line and answers `failure`.
template <class Body>
int GuardedQuery(const FailureLines& lines, int failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    TraceCurrentFailure(lines);
    return failure;
  }
}
