#pragma once
// The two forms of every text of the client API and the length protocol of its text getters. The web
// service's texts are UTF-8 (the narrow form); the wide form is UTF-16. A length counts units of the form
// asked for: bytes of the narrow form, UTF-16 units of the wide one.

#include <string>

namespace ulvo::api {

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Widen(const std::string& utf8);
// UTF-16 to UTF-8, every character whole (an unpaired surrogate becomes U+FFFD).
std::string Narrow(const std::u16string& utf16);

// When a receiving string is large enough for a getter's text; each rule names what it measures.
enum class LengthRule {
  kCapacity,          // its capacity holds the text; else the length receives the text's length
  kLength,            // its current length holds the text; else the text's length
  kLengthPlusZero,    // its current length holds the text; else the text's length plus 1
  kLongerPlusZero,    // its current length exceeds the text's; else the text's length plus 1
};

// Hands the stored (narrow) text to a getter's caller in the form of `receiving` by `rule`: replaces the
// content of `receiving` when it is large enough, else leaves it and writes the length. Returns 0.
int DeliverText(const std::string& stored, std::string& receiving, int* length, LengthRule rule);
int DeliverText(const std::string& stored, std::u16string& receiving, int* length, LengthRule rule);

}  // namespace ulvo::api
