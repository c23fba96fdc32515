#pragma once
// The text catalogue (texts/catalogue.txt): reading its rows and choosing the texts of each string table
// built from it. The format and the placement rules are described in texts/README.md.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace textcat {

struct CatalogueRow {
  int id = 0;
  std::string language;  // a code of the language table, or "*" for every language
  std::string text;      // UTF-8, escapes resolved
  bool dllOnly = false;
  int line = 0;
};

// A fault of the catalogue: "line N: what".
class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks every row; throws CatalogueError on the first fault.
std::vector<CatalogueRow> ParseCatalogue(std::string_view content);

// The string table of one module, by id: target "ui" for jivfykmui.dll's own table, or a language code
// for that language DLL. Throws CatalogueError for an unknown target.
std::map<int, std::string> TextsFor(const std::vector<CatalogueRow>& rows, std::string_view target);

// The conversions that a text's caller fills ("%s" and "%d", in order), as one text such as "%s %d"; a
// translation must have the same as its English text.
std::string ConversionsOf(std::string_view text);

// The string ids of a list (decimal ids between blanks or line breaks; "#" starts a comment up to the line's
// end), for a table of some of the texts. Throws CatalogueError for anything else.
std::set<int> ParseIdList(std::string_view content);

// The texts of `texts` whose ids the list names; throws CatalogueError for a listed id that has no text.
std::map<int, std::string> OnlyListed(const std::map<int, std::string>& texts, const std::set<int>& ids);

// The texts of `texts` whose ids the list does not name. A listed id without a text is no fault: the list
// keeps a text out of a table also before the catalogue has it.
std::map<int, std::string> AllButListed(const std::map<int, std::string>& texts, const std::set<int>& ids);

}  // namespace textcat
