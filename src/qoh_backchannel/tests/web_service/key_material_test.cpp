// The key material of the web-service login: provisioned into one sealed file, read by any user of the
// machine, handed out by the provider's two-call protocol; a missing or altered file gives no keys.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/seams.h"
#include "ulvo_query_support.h"
#include "web_service/ulvo_key_material.h"

namespace backchannel_test {
namespace {

class KeyMaterial : public winplat::testing::MachineRootTest {};

UlvoKeyMaterial Sample() {
  UlvoKeyMaterial material;
  using Item = UlvoKeyMaterial::Item;
  material.items = {Item{1, 2, 3}, Item{4, 5}, Item{'P', 'E', 'M', 0x00, 0xFF}, Item{'p', 'a', 's', 's', 0}};
  return material;
}

std::vector<std::uint8_t> FileBytes(const std::u16string& path) {
  std::ifstream file(*winplat::map_path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(KeyMaterial, AFileSealedByAnAdministratorIsReadByAnotherUser) {
  const std::u16string path = u"C:\\bc\\jivfykcom.key";
  fs::create_directories(winplat::map_path(u"C:\\bc")->string());
  winplat::seams::set_user_name(u"Administrator");
  ASSERT_TRUE(ProvisionUlvoKeyMaterial(path, Sample()));
  winplat::seams::set_user_name(u"PrintUser");
  const UlvoKeyMaterial read = ReadUlvoKeyMaterial(path);
  winplat::seams::set_user_name(u"");
  EXPECT_EQ(read.items, Sample().items);
  // Sealed: none of the items stands in the file as it is.
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  const std::vector<std::uint8_t> pem = {'P', 'E', 'M', 0x00, 0xFF};
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), pem.begin(), pem.end()), bytes.end());
}

TEST_F(KeyMaterial, AMissingAlteredOrForeignFileGivesNoItems) {
  const std::u16string path = u"C:\\bc\\jivfykcom.key";
  fs::create_directories(winplat::map_path(u"C:\\bc")->string());
  EXPECT_EQ(ReadUlvoKeyMaterial(path).items, UlvoKeyMaterial().items);
  ASSERT_TRUE(ProvisionUlvoKeyMaterial(path, Sample()));
  std::vector<std::uint8_t> bytes = FileBytes(path);
  for (const std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(at);
    std::vector<std::uint8_t> altered = bytes;
    altered[at] ^= 0x01;
    std::ofstream(*winplat::map_path(path), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(altered.data()), static_cast<std::streamsize>(altered.size()));
    EXPECT_EQ(ReadUlvoKeyMaterial(path).items, UlvoKeyMaterial().items);
  }
  std::ofstream(*winplat::map_path(path), std::ios::binary | std::ios::trunc) << "not sealed";
  EXPECT_EQ(ReadUlvoKeyMaterial(path).items, UlvoKeyMaterial().items);
}

// The provider of the web-service client's two calls: sizes first, then the items.
TEST_F(KeyMaterial, ProviderHandsOutTheCurrentMaterialBySizeThenData) {
  const UlvoKeyMaterial material = Sample();
  std::uint32_t lengths[4] = {};
  {
    // Without current material every length is 0.
    EXPECT_EQ(UlvoKeyProvider(nullptr, &lengths[0], nullptr, &lengths[1], nullptr, &lengths[2], nullptr, &lengths[3]),
              0);
    EXPECT_EQ(std::vector<std::uint32_t>(lengths, lengths + 4), (std::vector<std::uint32_t>{0, 0, 0, 0}));
  }
  const ScopedUlvoKeyMaterial current(material);
  EXPECT_EQ(UlvoKeyProvider(nullptr, &lengths[0], nullptr, &lengths[1], nullptr, &lengths[2], nullptr, &lengths[3]),
            0);
  EXPECT_EQ(std::vector<std::uint32_t>(lengths, lengths + 4), (std::vector<std::uint32_t>{3, 2, 5, 5}));
  std::vector<std::uint8_t> buffers[4];
  for (int i = 0; i < 4; ++i) buffers[i].resize(lengths[i]);
  EXPECT_EQ(UlvoKeyProvider(buffers[0].data(), &lengths[0], buffers[1].data(), &lengths[1], buffers[2].data(),
                            &lengths[2], buffers[3].data(), &lengths[3]),
            0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffers[i], material.items[static_cast<std::size_t>(i)]);
  // A buffer too small is noted (and left alone); a pass phrase buffer too small ends the call.
  std::uint32_t small[4] = {2, 2, 5, 5};
  std::vector<std::uint8_t> untouched(3, 0xAA);
  EXPECT_EQ(UlvoKeyProvider(untouched.data(), &small[0], buffers[1].data(), &small[1], buffers[2].data(), &small[2],
                            buffers[3].data(), &small[3]),
            1);
  EXPECT_EQ(untouched, std::vector<std::uint8_t>(3, 0xAA));
  std::uint32_t shortPass[4] = {3, 2, 5, 4};
  EXPECT_EQ(UlvoKeyProvider(buffers[0].data(), &shortPass[0], buffers[1].data(), &shortPass[1], buffers[2].data(),
                            &shortPass[2], buffers[3].data(), &shortPass[3]),
            1);
}

}  // namespace
}  // namespace backchannel_test
