#include "base/uuid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/memory.h"

namespace {

std::u16string text_of(const UUID& uuid) {
  RPC_WSTR text = nullptr;
  EXPECT_EQ(UuidToStringW(&uuid, &text), RPC_S_OK);
  std::u16string out(reinterpret_cast<const WCHAR*>(text));
  EXPECT_EQ(RpcStringFreeW(&text), RPC_S_OK);
  EXPECT_EQ(text, nullptr);
  return out;
}

TEST(Uuid, RandomUuidsAreVersionFourAndDistinct) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 50; ++i) {
    UUID uuid{};
    ASSERT_EQ(UuidCreate(&uuid), RPC_S_OK);
    EXPECT_EQ(uuid.Data3 >> 12, 4);
    EXPECT_EQ(uuid.Data4[0] & 0xC0, 0x80);
    const std::u16string text = text_of(uuid);
    ASSERT_EQ(text.size(), 36u);
    for (std::size_t k = 0; k < text.size(); ++k) {
      const char16_t c = text[k];
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        EXPECT_EQ(c, u'-');
      } else {
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) << "lower-case hex";
      }
    }
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(Uuid, TextFormsOfAKnownUuid) {
  std::u16string text = u"5FC39280-4f9a-11d1-AD4F-08002be729d4";
  UUID uuid{};
  ASSERT_EQ(UuidFromStringW(reinterpret_cast<RPC_WSTR>(text.data()), &uuid), RPC_S_OK);
  EXPECT_EQ(uuid.Data1, 0x5fc39280u);
  EXPECT_EQ(uuid.Data2, 0x4f9a);
  EXPECT_EQ(uuid.Data3, 0x11d1);
  const std::uint8_t data4[8] = {0xad, 0x4f, 0x08, 0x00, 0x2b, 0xe7, 0x29, 0xd4};
  EXPECT_EQ(std::memcmp(uuid.Data4, data4, 8), 0);
  EXPECT_EQ(text_of(uuid), u"5fc39280-4f9a-11d1-ad4f-08002be729d4");

  WCHAR braced[39];
  EXPECT_EQ(StringFromGUID2(uuid, braced, 39), 39);
  EXPECT_EQ(std::u16string(braced), u"{5FC39280-4F9A-11D1-AD4F-08002BE729D4}");
  EXPECT_EQ(StringFromGUID2(uuid, braced, 38), 0);

  RPC_STATUS status = -1;
  UUID copy = uuid;
  EXPECT_TRUE(UuidEqual(&uuid, &copy, &status));
  EXPECT_EQ(status, RPC_S_OK);
  UUID nil{};
  EXPECT_EQ(UuidFromStringW(nullptr, &copy), RPC_S_OK);
  EXPECT_TRUE(UuidEqual(&copy, &nil, &status));
}

TEST(Uuid, MalformedTextsAreRefused) {
  for (std::u16string bad : {u"", u"5fc39280-4f9a-11d1-ad4f-08002be729d", u"5fc39280-4f9a-11d1-ad4f-08002be729d4x",
                             u"{5fc39280-4f9a-11d1-ad4f-08002be729d4}", u"5fc39280x4f9a-11d1-ad4f-08002be729d4",
                             u"5fc39280-4f9a-11d1-ad4f-08002be729dg"}) {
    UUID uuid{};
    EXPECT_EQ(UuidFromStringW(reinterpret_cast<RPC_WSTR>(bad.data()), &uuid), RPC_S_INVALID_STRING_UUID)
        << std::string(bad.begin(), bad.end());
  }
}

TEST(Uuid, CoCreateGuidAndTheStringBlock) {
  GUID a{};
  GUID b{};
  ASSERT_EQ(CoCreateGuid(&a), S_OK);
  ASSERT_EQ(CoCreateGuid(&b), S_OK);
  EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
  RPC_WSTR text = nullptr;
  ASSERT_EQ(UuidToStringW(&a, &text), RPC_S_OK);
  EXPECT_EQ(LocalSize(text), 37 * sizeof(WCHAR)) << "the platform's one allocator";
  RpcStringFreeW(&text);
}

}  // namespace
