#pragma once
// What the stand-in sibling modules share with the tests: a folder in the machine root holding one answer
// file per export (set up by the test before the driver calls) and a log of the calls the stand-ins received,
// one line each: module file name, export name and, where an export has one, a detail (job id, flags).
// Header-only, because the stand-ins are modules of their own and link nothing of the tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/winplat.h"

namespace motor_testing::standins {

inline std::filesystem::path Folder() { return winplat::machine_root() / "motor-standins"; }

inline std::filesystem::path AnswerPath(std::string_view export_name) {
  return Folder() / (std::string(export_name) + ".answer");
}

// Sets the bytes an export answers with. Texts are UTF-8. Per export:
//   GetUIDefFile                        the record's bytes (exactly its size); without: answers 0
//   GetAdditBackChannelDefinedValues    "A B flag", decimal; without: only B (3) is written
//   GetStampPPText                      the stamp text; without: no stamp text
//   ReadAndDestroyAccountingInformationByJobId  the job's parameter text as stored; without: fails
//   GetAccInfoReadyForTicket            the "Custom" value given back; without: an empty text
//   ValidDevModeWithoutConnect          a decimal result in place of the real module's (output still filled)
// PrepareKavoString and GetDefaultDevMode need none.
inline void SetAnswer(std::string_view export_name, std::string_view bytes) {
  std::filesystem::create_directories(Folder());
  std::ofstream(AnswerPath(export_name), std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline void ClearAnswer(std::string_view export_name) {
  std::error_code ignored;
  std::filesystem::remove(AnswerPath(export_name), ignored);
}

inline std::optional<std::string> ReadAnswer(std::string_view export_name) {
  std::ifstream in(AnswerPath(export_name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void RecordCall(std::string_view module, std::string_view export_name, std::string_view detail = {}) {
  std::filesystem::create_directories(Folder());
  std::string line = std::string(module) + " " + std::string(export_name);
  if (!detail.empty()) line += " " + std::string(detail);
  std::ofstream(Folder() / "calls.log", std::ios::app) << line << '\n';
}

// The last text an export received (GetAccInfoReadyForTicket: its values text), UTF-8.
inline void SetReceived(std::string_view export_name, std::string_view text) {
  std::filesystem::create_directories(Folder());
  std::ofstream(Folder() / (std::string(export_name) + ".received"), std::ios::binary | std::ios::trunc)
      .write(text.data(), text.size());
}

inline std::optional<std::string> ReadReceived(std::string_view export_name) {
  std::ifstream in(Folder() / (std::string(export_name) + ".received"), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every call recorded so far, oldest first, e.g. "jivfykmui.dll GetAdditBackChannelDefinedValues".
inline std::vector<std::string> RecordedCalls() {
  std::vector<std::string> lines;
  std::ifstream in(Folder() / "calls.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace motor_testing::standins
