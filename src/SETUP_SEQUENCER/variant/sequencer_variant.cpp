// The sequencer's values of the variant seam.
#include "variant/setup_variant.h"

#include <array>

namespace setup_variant {

namespace {

constexpr int kEnglishTable = 221;
// Agreement texts sit 20 ids below their language's text table.
constexpr int kAgreementOffset = 20;

// By language index 1 to 20.
constexpr std::array<int, 20> kTextTables = {225, 227, 226, 221, 228, 230, 229, 231, 232, 233,
                                             234, 235, 236, 237, 238, 239, 240, 222, 223, 224};

bool IsLanguageIndex(int languageIndex) { return languageIndex >= 1 && languageIndex <= 20; }

}  // namespace

int TextTableId(int languageIndex) {
  return IsLanguageIndex(languageIndex) ? kTextTables[languageIndex - 1] : kEnglishTable;
}

int FallbackTextTableId() { return kEnglishTable; }

int AgreementTextId(int languageIndex) {
  return IsLanguageIndex(languageIndex) ? kTextTables[languageIndex - 1] - kAgreementOffset : 0;
}

int BalloonTemplateId() { return 200; }

bool StepsFromContext() { return true; }

}  // namespace setup_variant
