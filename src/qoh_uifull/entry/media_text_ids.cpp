/*
 * Maps the media type and size codes a printer reports to string ids by table lookup. Codes start
 * at 1, so code n reads row n − 1. A null medium or a code outside the table yields the unknown
 * id. For the type, a model code can select a per-model column, which is used only when its cell
 * is nonzero; otherwise the common id stands.
 */
#include "entry/media_text_ids.h"

#include <array>

namespace {

constexpr UINT kUnknownSize = 7603;
constexpr UINT kUnknownType = 7604;

// Text ids of media size codes 1 to 39.
constexpr std::array<UINT, 39> kSizeTexts = {
    6035, 6036, 6037, 6038, 6039, 6040, 6041, 6042, 6043, 6044, 6045, 6046, 6047,
    6048, 6049, 6062, 6050, 6051, 6083, 6053, 6052, 6054, 6063, 6064, 6065, 6066,
    6075, 6067, 6068, 6069, 6055, 6056, 6057, 6058, 6059, 6072, 6084, 6073, 6074,
};

// Text ids of media type codes 1 to 63: the common text and the variants of some models (0: none).
struct TypeTexts {
  // Used when the model has no variant column or its variant cell is 0.
  UINT common;
  UINT model23;
  UINT model22And27;
  UINT model25;
};
// Row n − 1 holds type code n. The row for code 33 holds the unknown-type id itself, so that code
// shows as unknown.
constexpr std::array<TypeTexts, 63> kTypeTexts = {{
    {7067, 0, 0, 0},         {7068, 0, 0, 0},        {7069, 7225, 0, 0},  {7070, 7228, 0, 0},
    {7229, 0, 0, 0},         {7072, 7231, 0, 0},     {7073, 7237, 0, 0},  {7074, 0, 0, 0},
    {7075, 0, 0, 0},         {7076, 7244, 0, 0},     {7077, 0, 0, 0},     {7089, 0, 0, 0},
    {7086, 0, 0, 18087},     {7078, 0, 0, 0},        {7079, 0, 0, 0},     {7080, 0, 6320, 18067},
    {7081, 0, 6321, 18068},  {7082, 0, 6322, 0},     {7097, 0, 0, 0},     {7083, 0, 6323, 18081},
    {7084, 0, 6324, 18082},  {7085, 0, 6325, 18083}, {7087, 0, 0, 18084}, {7088, 0, 0, 18085},
    {8118, 0, 0, 18086},     {7213, 0, 0, 0},        {7214, 7243, 0, 0},  {7215, 7232, 0, 0},
    {7216, 0, 0, 0},         {7217, 0, 0, 0},        {7218, 7234, 0, 0},  {7219, 0, 0, 0},
    {kUnknownType, 0, 0, 0}, {7220, 0, 0, 0},        {7221, 0, 0, 18074}, {7222, 0, 0, 0},
    {7224, 0, 0, 0},         {7223, 0, 0, 0},        {7226, 0, 0, 0},     {7227, 0, 0, 0},
    {7229, 0, 0, 0},         {7233, 0, 0, 0},        {7230, 0, 0, 0},     {7235, 0, 0, 0},
    {7236, 0, 0, 0},         {7238, 0, 0, 0},        {7239, 0, 0, 0},     {7240, 0, 0, 0},
    {7241, 0, 0, 0},         {7242, 0, 0, 0},        {7245, 0, 0, 0},     {7246, 0, 0, 0},
    {7247, 0, 0, 0},         {18069, 0, 0, 0},       {18070, 0, 0, 0},    {18071, 0, 0, 0},
    {18072, 0, 0, 0},        {18073, 0, 0, 0},       {18075, 0, 0, 0},    {18076, 0, 0, 0},
    {18077, 0, 0, 0},        {18078, 0, 0, 0},       {18079, 0, 0, 0},
}};

}  // namespace

UINT GetMediaTypeTextId(const MediaEntry* media, int modelCode) {
  // Codes 0 and 64 fail this test, as do all negative codes, so the index below stays in range.
  if (media == nullptr || media->mediaCode < 1 || media->mediaCode > static_cast<int>(kTypeTexts.size())) {
    return kUnknownType;
  }
  const TypeTexts& texts = kTypeTexts[static_cast<std::size_t>(media->mediaCode - 1)];
  UINT variant = 0;
  // At most one of these tests matches a model code, so one column is read. Model 23 with type
  // code 3 gives that row's model-23 id; with code 1, whose cell is 0, it gives the common id.
  if (modelCode == 23) variant = texts.model23;
  if (modelCode == 22 || modelCode == 27) variant = texts.model22And27;
  if (modelCode == 25) variant = texts.model25;
  return variant != 0 ? variant : texts.common;
}

UINT GetMediaSizeTextId(const MediaEntry* media) {
  // rollId 1 reads the first entry and 39 the last. 0 and 40 give the unknown-size id.
  if (media == nullptr || media->rollId < 1 || media->rollId > static_cast<int>(kSizeTexts.size())) return kUnknownSize;
  return kSizeTexts[static_cast<std::size_t>(media->rollId - 1)];
}
