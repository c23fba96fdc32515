/*
 * Splits a reply into tokens and takes the value after each of the four keys, storing them only
 * when all four are found.
 */
#include "discovery_reply.h"

#include <array>
#include <optional>
#include <vector>

#include "controller_record.h"

namespace {

// Runs of separators give no empty tokens: u"MANUFACTURER:A; MODEL:X" gives MANUFACTURER, A,
// MODEL, X.
std::vector<std::u16string_view> Tokens(std::u16string_view text) {
  constexpr std::u16string_view kCuts = u":; ";
  std::vector<std::u16string_view> tokens;
  std::size_t at = text.find_first_not_of(kCuts);
  while (at != std::u16string_view::npos) {
    const std::size_t end = text.find_first_of(kCuts, at);
    tokens.push_back(text.substr(at, end == std::u16string_view::npos ? std::u16string_view::npos : end - at));
    at = end == std::u16string_view::npos ? end : text.find_first_not_of(kCuts, end);
  }
  return tokens;
}

// A key matches anywhere inside a token, so XMODELY counts as MODEL.
bool Names(std::u16string_view token, std::u16string_view key) { return token.find(key) != std::u16string_view::npos; }

}  // namespace

DiscoveryReplyResult ParseDiscoveryReply(std::u16string_view reply, ControllerRecord& record) {
  const std::vector<std::u16string_view> tokens = Tokens(reply);
  if (tokens.empty()) return kReplyEmpty;
  if (!Names(tokens[0], u"MANUFACTURER") || tokens.size() < 2) return kReplyIncomplete;

  // Values in key order; a key counts only once the value before it is stored, and a key met again replaces
  // its value.
  constexpr std::array<std::u16string_view, 3> kLaterKeys = {u"MODEL", u"RELEASE", u"BACKCHANNEL"};
  std::array<std::optional<std::u16string_view>, 4> values;
  values[0] = tokens[1];
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    for (std::size_t key = 0; key < kLaterKeys.size(); ++key) {
      // E.g. "MANUFACTURER A RELEASE 1 MODEL B" stores A and B, but RELEASE came before the model
      // value, so the release is missing and the reply is incomplete.
      if (!values[key] || !Names(tokens[i], kLaterKeys[key])) continue;
      if (i + 1 == tokens.size()) {
        i = tokens.size();  // a key without value ends the scan
        break;
      }
      values[key + 1] = tokens[++i];
      break;
    }
  }
  for (const auto& value : values) {
    if (!value) return kReplyIncomplete;
  }
  for (std::size_t key = 0; key < values.size(); ++key) {
    // The four texts are taken as consecutive slots from kControllerManufacturer, and each old
    // block is freed before it is replaced.
    WCHAR*& text = record.texts[kControllerManufacturer + key];
    delete[] text;
    text = NewControllerText(*values[key]);
  }
  return kReplyAccepted;
}
