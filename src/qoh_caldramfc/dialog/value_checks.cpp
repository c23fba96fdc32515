/*
 * Checks a typed password against a field's hashed codes, hashed one byte per character unless the
 * hashtable's encoding is exactly "utf-16". The check with a controlling field and the check
 * without one treat a missing code differently.
 */
#include "dialog/value_checks.h"

#include "digest/text_hash.h"
#include "parser/xml_parser.h"

namespace {

constexpr int kCodeFound = 1;

}  // namespace

BOOL HashByteMode(CXMLParser& parser) {
  std::u16string encoding;
  parser.GetAttributeValues_3(u"hashtable", u"encoding", encoding);
  // The comparison is exact and case-sensitive, so "UTF-16" or a missing attribute gives byte
  // mode.
  return encoding == u"utf-16" ? FALSE : TRUE;
}

bool CodeAdmitsWithoutParent(CXMLParser& parser, const std::u16string& caption, const std::u16string& password) {
  std::u16string hash;
  if (!HashText(password, hash, HashByteMode(parser))) return false;
  return parser.GetHashFromValue_3(caption, hash) == kCodeFound;
}

bool CodeAdmitsForParentValue(CXMLParser& parser, const std::u16string& caption, const std::u16string& password,
                              const std::u16string& parentValue) {
  std::u16string code;
  if (parser.GetHashFromValue_3(caption, code, parentValue) != kCodeFound) return true;
  return MatchesHash(password, code, HashByteMode(parser)) != 0;
}
