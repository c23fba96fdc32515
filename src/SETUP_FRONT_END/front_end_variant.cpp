// The front end's values of the variant seam: its own text tables, no agreements, its own balloon template and
// always the installation steps (it has no setup context).
#include <array>

#include "variant/setup_variant.h"

namespace setup_variant {

namespace {

constexpr int kEnglishTable = 249;

// By language index 1 to 20.
constexpr std::array<int, 20> kTextTables = {208, 210, 209, 249, 211, 213, 212, 219, 214, 215,
                                             216, 217, 218, 202, 203, 201, 204, 205, 206, 207};

}  // namespace

int TextTableId(int languageIndex) {
  return languageIndex >= 1 && languageIndex <= 20 ? kTextTables[languageIndex - 1] : kEnglishTable;
}

int FallbackTextTableId() { return kEnglishTable; }

int AgreementTextId(int) { return 0; }

int BalloonTemplateId() { return 199; }

bool StepsFromContext() { return false; }

}  // namespace setup_variant
