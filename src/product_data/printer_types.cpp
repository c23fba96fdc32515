/*
 * Keeps two constant tables, from a definition's model code to a printer type and from a printer
 * type to a catalogue model id. Both are searched by one first-match template that answers 0 for a
 * missing key. Chained, they turn a model code into a model id: code 28 gives type 23, which gives
 * id 25. A code mapped to type 0 answers the same as a code absent from the table: code 9 and code
 * 7 both give 0.
 */
#include "printer_types.h"

#include <algorithm>

namespace product_data {
namespace {

// Searched from the start; model codes mapped to 0 belong to models that answer no query.
constexpr ModelPrinterType kModelPrinterTypes[] = {
    {1, 1},   {2, 5},   {3, 3},   {4, 7},   {5, 8},   {6, 9},   {8, 2},   {13, 14}, {15, 13},
    {16, 6},  {9, 0},   {11, 0},  {10, 0},  {17, 4},  {21, 15}, {18, 16}, {22, 17}, {23, 18},
    {24, 19}, {25, 20}, {26, 21}, {27, 22}, {28, 23}, {30, 25}, {29, 24}, {14, 0},
};

// Unsorted and searched linearly. Types 10, 11 and 12 have no row, so they give 0.
constexpr PrinterTypeModelId kPrinterTypeModelIds[] = {
    {1, 1},   {2, 2},   {16, 3},  {23, 25}, {18, 4},  {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},   {8, 10},
    {9, 11},  {13, 15}, {14, 16}, {19, 21}, {17, 19}, {22, 24}, {20, 22}, {15, 20}, {21, 23}, {24, 26}, {25, 27},
};

// Takes member pointers for the key and the value, so one template serves both tables. Because 0
// also means not found, a caller cannot tell a missing key from a row whose value is 0.
template <typename Row, typename Key, typename Value>
std::int32_t FirstValueOf(std::span<const Row> rows, Key key, Value value, std::int32_t wanted) {
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.*key == wanted; });
  return row != rows.end() ? (*row).*value : 0;
}

}  // namespace

// Spans over the static arrays, valid for the whole run.
std::span<const ModelPrinterType> ModelPrinterTypes() { return kModelPrinterTypes; }
std::span<const PrinterTypeModelId> PrinterTypeModelIds() { return kPrinterTypeModelIds; }

std::int32_t PrinterTypeOfModelCode(std::int32_t modelCode) {
  // Example: model code 2 gives printer type 5.
  return FirstValueOf(ModelPrinterTypes(), &ModelPrinterType::modelCode, &ModelPrinterType::printerType, modelCode);
}

std::int32_t ModelIdOfPrinterType(std::int32_t printerType) {
  // Example: printer type 16 gives model id 3. Type 0 gives 0, since no row has it.
  return FirstValueOf(PrinterTypeModelIds(), &PrinterTypeModelId::printerType, &PrinterTypeModelId::modelId,
                      printerType);
}

}  // namespace product_data
