/*
 * Maps each printer model code to its display name and support word by a linear table search, with
 * code 18's row for codes the table lacks, and builds the support address of a product word.
 */
#include "sheet/about_page_models.h"

#include <iterator>

namespace {

// The maker's support web host.
constexpr std::u16string_view kSupportHost = u"support.jiv.example";

// One table row: a model code with the name and support word the About page shows for it.
struct ModelEntry {
  std::int32_t modelCode;
  AboutModelRow row;
};

// Codes 1 and 7 are one printer; 19 and 20 share their support page.
constexpr ModelEntry kModels[] = {
    {1, {u"Jiv Arvo 300", u"arvo300"}},         {2, {u"Jiv 7200", u"7200"}},
    {3, {u"Jiv 7300", u"7300"}},                {4, {u"Jiv Kestrel 450", u"kestrel450"}},
    {5, {u"Jiv Kestrel 650", u"kestrel650"}},   {6, {u"Jiv Kestrel 850", u"kestrel850"}},
    {7, {u"Jiv Arvo 300", u"arvo300"}},         {8, {u"Jiv Linden 200", u"linden200"}},
    {9, {u"Jiv 9400", u"9400"}},                {10, {u"Jiv 9500", u"9500"}},
    {11, {u"Jiv Moray 60", u"moray60"}},        {13, {u"Jiv Moray 80", u"moray80"}},
    {15, {u"Jiv Linden 300", u"linden300"}},    {16, {u"Jiv Osprey 500", u"osprey500"}},
    {17, {u"Jiv Osprey 700", u"osprey700"}},    {18, {u"Jiv Plover 3000", u"plover3000"}},
    {19, {u"Jiv Quill 40", u"quill40"}},        {20, {u"Jiv Quill 40 MFP", u"quill40"}},
    {22, {u"Jiv Rowan 120", u"rowan120"}},      {23, {u"Jiv Linden 400", u"linden400"}},
    {24, {u"Jiv Sorrel 20", u"sorrel20"}},      {25, {u"Jiv Sorrel 25", u"sorrel25"}},
    {26, {u"Jiv Plover 4000", u"plover4000"}},  {27, {u"Jiv Rowan 140", u"rowan140"}},
    {28, {u"Jiv Plover 5000", u"plover5000"}},  {29, {u"Jiv Plover 6000", u"plover6000"}},
    {30, {u"Jiv Plover 7000", u"plover7000"}},
};

// Its row stands in for any code the table lacks, such as 12, 14 or 21; Find on it always succeeds
// because code 18 is in the table.
constexpr std::int32_t kFallbackModel = 18;

// Linear search in table order; the first row with the code wins, and nullptr comes back when no
// row has it.
const ModelEntry* Find(std::int32_t modelCode) {
  for (const ModelEntry& entry : kModels) {
    if (entry.modelCode == modelCode) return &entry;
  }
  return nullptr;
}

}  // namespace

const AboutModelRow& AboutModelRowOf(std::int32_t modelCode) {
  const ModelEntry* entry = Find(modelCode);
  return (entry != nullptr ? entry : Find(kFallbackModel))->row;
}

std::u16string SupportAddress(std::u16string_view productWord) {
  // The leading blank comes first, then the scheme, the support host, the products path, the word
  // and the support page's name.
  std::u16string address = u" http://";
  address.append(kSupportHost).append(u"/products/").append(productWord).append(u"/support.aspx");
  return address;
}
