#pragma once
// Reads a resource script into resources: LANGUAGE, STRINGTABLE, DIALOG/DIALOGEX, VERSIONINFO, BITMAP,
// ICON, RCDATA, HTML and custom types from files or inline data. The statements of dialogs and of version
// information are read in dialog_parser.cpp and version_parser.cpp.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "script.h"
#include "source_files.h"
#include "token.h"

namespace rc {

class Parser {
 public:
  Parser(TokenSource& tokens, SourceFiles& files) : tokens_(tokens), files_(files) {}

  Script parse();

 private:
  void statement();
  std::pair<ResourceId, ResourceContent> resource_body();
  void string_table();
  std::uint16_t language_statement();
  ResourceId resource_name();
  ResourceId resource_type();
  std::vector<DataItem> data_block();
  void skip_memory_options();
  std::filesystem::path file_name();

  Dialog dialog(bool extended, std::uint16_t& language);
  DialogFont font(bool extended);
  Control control(const Token& keyword, bool extended);
  Control generic_control(bool extended);
  void control_tail(Control& control, bool extended);
  std::uint32_t style(std::uint32_t initial);
  TextOrOrdinal text_or_ordinal(const char* what);

  VersionInfo version_info();
  void version_numbers(std::uint16_t (&parts)[4]);
  std::vector<VersionNode> version_block();

  [[noreturn]] void fail(const Token& at, const std::string& message) const;
  void expect(std::string_view punct, const char* context);
  bool accept(std::string_view punct);
  std::int64_t number(const char* what);
  std::uint16_t id_number(const char* what);
  std::int16_t coordinate(const char* what);
  std::uint32_t dword(const char* what);
  std::pair<std::uint32_t, bool> data_number();  // value, is a DWORD
  std::u16string string(const char* what);

  TokenSource& tokens_;
  SourceFiles& files_;
  Script script_;
  std::uint16_t language_ = 0;  // LANG_NEUTRAL until a LANGUAGE statement: such resources serve any language
  std::size_t block_depth_ = 0;  // open BLOCKs of version information
};

}  // namespace rc
