#pragma once
// The advanced-accounting question put to the outside helper program: started with "-C" and the host as
// its one argument, its standard output on a pipe, its three answer fields read once it has ended with 0.
// The wait ends at the query's interruption event; a helper still running then is ended.

#include <optional>
#include <string>

struct HelperAnswer {
  int result = 8;  // a BackchannelStatus
  // Set when the helper answered: 1 when its flag begins with "1", else 0.
  std::optional<int> advancedAccounting;
  std::u16string secondField;
  std::u16string thirdField;
};

// The helper's command line for `host`: "-C" and the host between double quotes, escaped so that the
// Windows rules give the host back as it is; nothing for a host holding a control character.
std::optional<std::u16string> HelperCommandLine(const std::u16string& host);

// The three fields of the helper's answer text.
HelperAnswer ParseHelperAnswer(const std::u16string& text);

// Starts the helper and waits for its answer or for the event named `interruptionEventName`.
HelperAnswer AskHelper(const std::u16string& helperPath, const std::u16string& host,
                       const std::u16string& interruptionEventName);
