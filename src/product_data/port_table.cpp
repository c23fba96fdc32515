/*
 * Holds each catalogue model's port settings as a constant array of fixed-layout rows, with the
 * flags as 0/1 bytes. The table is looked up linearly by model id, and the caller gets a pointer
 * into the static table.
 */
#include "port_table.h"

#include <algorithm>
#include <iterator>

namespace product_data {
namespace {

// Columns: model id, byte counting, local ports, LPR monitor, reserved, queue, inverted above release 7.0.
constexpr PortTableRow kPortTable[] = {
    {1, 1, 1, 1, 0, u"jivprint", 1, {}},  {2, 1, 1, 1, 0, u"jivprint", 1, {}},
    {3, 0, 0, 1, 0, u"jivcolour", 0, {}}, {4, 1, 1, 1, 0, u"jivprint", 1, {}},
    {5, 1, 1, 1, 0, u"jivprint", 1, {}},  {6, 1, 1, 1, 0, u"jivprint", 1, {}},
    {7, 0, 1, 1, 0, u"jivprint", 0, {}},  {8, 0, 1, 1, 0, u"jivprint", 0, {}},
    {9, 0, 1, 1, 0, u"jivprint", 0, {}},  {10, 1, 1, 1, 0, u"lp", 0, {}},
    {11, 1, 1, 1, 0, u"lp", 0, {}},       {12, 1, 1, 1, 0, u"lp", 0, {}},
    {13, 1, 1, 1, 0, u"lp", 0, {}},       {14, 1, 1, 1, 0, u"lp", 0, {}},
    {15, 0, 0, 1, 0, u"jivcolour", 0, {}}, {16, 0, 0, 1, 0, u"jivcolour", 0, {}},
    {17, 1, 1, 1, 0, u"lp", 0, {}},       {18, 1, 1, 1, 0, u"lx_queue", 0, {}},
    {19, 0, 0, 1, 0, u"jivcolour", 0, {}}, {20, 0, 0, 1, 0, u"jivcolour", 0, {}},
    {21, 0, 0, 1, 0, u"jivfold", 0, {}},  {22, 0, 0, 1, 0, u"jivcolour", 0, {}},
    {23, 0, 0, 1, 0, u"jivfold", 0, {}},  {24, 0, 0, 1, 0, u"jivcolour", 0, {}},
    {25, 0, 0, 1, 0, u"jivfold", 0, {}},  {26, 0, 0, 1, 0, u"jivcolour", 0, {}},
    {27, 0, 0, 1, 0, u"jivfold", 0, {}},
};
// One row per model id 1 to 27. The tests check that these ids match the catalogue's.
static_assert(std::size(kPortTable) == 27);

}  // namespace

// A span over the static array, valid for the whole run.
std::span<const PortTableRow> PortTable() { return kPortTable; }

// Scans from the first row, so with repeated ids the first row wins. Ids without a row, such as 0,
// 28 or -1, give null.
const PortTableRow* FindPortTableRow(std::int32_t modelId) {
  const auto* row = std::find_if(std::begin(kPortTable), std::end(kPortTable),
                                 [modelId](const PortTableRow& r) { return r.modelId == modelId; });
  return row != std::end(kPortTable) ? row : nullptr;
}

}  // namespace product_data
