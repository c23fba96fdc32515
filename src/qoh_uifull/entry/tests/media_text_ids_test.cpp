/*
 * Checks how GetMediaSizeTextId and GetMediaTypeTextId turn a MediaEntry's codes into string
 * resource ids. Each case builds an entry with Media and compares the id against a fixed table.
 * Unknown codes and a null entry must give the same fallback id. A last test checks that every id
 * reachable from the tested code ranges loads a non-empty English text, except the ranges that
 * only language DLLs carry.
 */
#include "entry/media_text_ids.h"

#include <gtest/gtest.h>

#include "entry/translated_string.h"

namespace {

// Zero-initialises every other field, so cases differ only in rollId (the size code) and mediaCode
// (the type code).
MediaEntry Media(std::int32_t sizeCode, std::int32_t typeCode) {
  MediaEntry media{};
  media.rollId = sizeCode;
  media.mediaCode = typeCode;
  return media;
}

TEST(MediaTextIdsTest, SizeCodes) {
  const struct {
    std::int32_t code;
    UINT id;
  } cases[] = {{1, 6035},  {15, 6049}, {16, 6062}, {17, 6050}, {19, 6083}, {20, 6053}, {21, 6052}, {27, 6075},
               {30, 6069}, {36, 6072}, {37, 6084}, {39, 6074}, {0, 7603},  {40, 7603}, {-1, 7603}};
  // The type code is held at 1 so that only the size code varies; codes 0, 40 and -1 must fall
  // back to 7603, the id that a null entry gets.
  for (const auto& c : cases) {
    const MediaEntry media = Media(c.code, 1);
    EXPECT_EQ(GetMediaSizeTextId(&media), c.id) << c.code;
  }
  EXPECT_EQ(GetMediaSizeTextId(nullptr), 7603u);
  const MediaEntry quote = Media(30, 1);
  // Checks one id's text literally, so a renumbered resource fails even when the id table still
  // matches.
  EXPECT_EQ(LoadOwnString(GetMediaSizeTextId(&quote)), u"Jiv 15 \" 15x21 in");
}

TEST(MediaTextIdsTest, TypeCodesWithModelVariants) {
  const struct {
    std::int32_t code;
    int model;
    UINT id;
  } cases[] = {
      {3, 23, 7225},   {3, 22, 7069},  {3, 0, 7069},   {5, 23, 7229},   {41, 0, 7229},   {13, 25, 18087},
      {13, 23, 7086},  {16, 22, 6320}, {16, 27, 6320}, {16, 25, 18067}, {16, 23, 7080},  {18, 25, 7082},
      {25, 25, 18086}, {25, 0, 8118},  {27, 23, 7243}, {33, 0, 7604},   {35, 25, 18074}, {53, 0, 7247},
      {54, 0, 18069},  {58, 0, 18073}, {59, 0, 18075}, {63, 25, 18079}, {0, 0, 7604},    {64, 0, 7604},
  };
  // The size code is held at 1 so that only the type code and model vary; type 3 gives 7225 for
  // model 23 but 7069 for models 22 and 0.
  for (const auto& c : cases) {
    const MediaEntry media = Media(1, c.code);
    EXPECT_EQ(GetMediaTypeTextId(&media, c.model), c.id) << c.code << " " << c.model;
  }
  EXPECT_EQ(GetMediaTypeTextId(nullptr, 23), 7604u);
}

TEST(MediaTextIdsTest, EveryIdHasAnEnglishText) {
  for (std::int32_t code = 0; code <= 40; ++code) {
    const MediaEntry media = Media(code, 1);
    EXPECT_FALSE(LoadOwnString(GetMediaSizeTextId(&media)).IsEmpty()) << code;
  }
  for (std::int32_t code = 0; code <= 64; ++code) {
    for (const int model : {0, 22, 23, 25, 27}) {
      const MediaEntry media = Media(1, code);
      const UINT id = GetMediaTypeTextId(&media, model);
      // Ids 7067–7079 and 7213–7219 have no text in this module, so the check runs both ways:
      // these must be empty and every other id must not be.
      const bool onlyInLanguageDlls = (id >= 7067 && id <= 7079) || (id >= 7213 && id <= 7219);
      EXPECT_EQ(LoadOwnString(id).IsEmpty(), onlyInLanguageDlls) << code << " " << model;
    }
  }
}

}  // namespace
