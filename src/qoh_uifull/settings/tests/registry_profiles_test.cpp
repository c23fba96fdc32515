/*
 * Exercises the per-user profile store reached through ProfileOperation. Operation 1 writes a
 * profile's settings and an optional stamp record into a subkey of the user's profile key, 3 reads
 * them back, and 2 deletes the subkey. FirstProfileName and NextProfileName list the subkeys,
 * reporting "A_B_" as "AB". The staged definition adds a stamp position default of 4 and an
 * upgrade flag, so reads with missing stamp data fall back to 4 and CreateDefaultProfiles converts
 * older profiles. The name "Jiv Config" reads the printer's DefConfig, and names that would leave
 * the profile key are refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "profiles/legacy_profile.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/registry_store_test_support.h"
#include "sheet/stamp_settings.h"

namespace {

using registry_store_test::Bytes;
using registry_store_test::BytesOf;
using registry_store_test::RawValue;

// The colour model with a stamp position default and the flag that asks for the older profiles' upgrade.
std::string DefinitionWithUpgrade() {
  std::string text = winplat::to_utf8(definition_test::FixtureText("colour_model.def"));
  // Two elements are appended after the fixture's own text, and the whole text goes through
  // Scrambled before it is staged.
  text += "\r\n<UpPos>1</UpPos>\r\n<StPosDef>4</StPosDef>\r\n";
  const auto scrambled = definition_test::Scrambled(text);
  return std::string(scrambled.begin(), scrambled.end());
}

class RegistryProfilesTest : public registry_store_test::RegistryStoreTest {
 protected:
  std::string DefinitionBytes() const override { return DefinitionWithUpgrade(); }

  void SetUp() override {
    RegistryStoreTest::SetUp();
    // Every test needs the profile key name, so the identity is defined before each one.
    DefineIdentity();
    // Zeroed so that only the fields a test sets differ from zero.
    std::memset(&stamp_, 0, sizeof stamp_);
  }

  static std::u16string ProfileKey() { return PerUserKey(kProfileKeyValue); }
  static std::optional<registry_store_test::StoredValue> ProfileValue(const std::u16string& subkey,
                                                                       const std::u16string& name) {
    return RawValue(HKEY_CURRENT_USER, ProfileKey() + u"\\" + subkey, name);
  }
  static Bytes Settings(BYTE fill) { return Bytes(kStoredDevModeSize, fill); }

  LONG Write(const WCHAR* encodedName, Bytes settings, int withStamp) {
    CRegistryOperations store(printer_);
    // The settings vector is taken by value, so its buffer stays valid for the whole call.
    return store.ProfileOperation(1, encodedName, withStamp, &stamp_, settings.data());
  }

  StampSettings stamp_;
};

TEST_F(RegistryProfilesTest, ProfileRoundTripsUnderItsEncodedName) {
  stamp_.StPosDef = 2;
  SetTextField(stamp_.StText, u"%User%");
  // The settings land in B9098AMC and the stamp record, byte for byte, in B9098STA.
  ASSERT_EQ(Write(u"A_B_", Settings(0x5A), 1), ERROR_SUCCESS);
  EXPECT_EQ(ProfileValue(u"A_B_", u"B9098AMC")->bytes, Settings(0x5A));
  EXPECT_EQ(ProfileValue(u"A_B_", u"B9098STA")->bytes, BytesOf(&stamp_, sizeof stamp_));

  CRegistryOperations store(printer_);
  std::u16string name;
  std::u16string path;
  // The listing reports the name "AB" with the profile key's path; NextProfileName then answers 0
  // because there is only one profile.
  ASSERT_EQ(store.FirstProfileName(&name, &path), 1);
  EXPECT_EQ(name, u"AB");
  EXPECT_EQ(path, ProfileKey());
  EXPECT_EQ(store.NextProfileName(&name), 0);

  StampSettings read{};
  // Filled with 0xEE so a read that skipped the buffer would show.
  Bytes settings(kStoredDevModeSize, 0xEE);
  ASSERT_EQ(store.ProfileOperation(3, u"A_B_", 0, &read, settings.data()), ERROR_SUCCESS);
  EXPECT_EQ(settings, Settings(0x5A));
  EXPECT_EQ(std::memcmp(&read, &stamp_, sizeof read), 0);

  // The delete here takes the plain name "AB" and removes the A_B_ subkey; a second delete answers
  // ERROR_FILE_NOT_FOUND.
  ASSERT_EQ(store.ProfileOperation(2, u"AB", 0, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_FALSE(ProfileValue(u"A_B_", u"B9098AMC"));
  EXPECT_EQ(store.ProfileOperation(2, u"AB", 0, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryProfilesTest, WritingOverAProfileLeavesNothingOfTheOldOne) {
  stamp_.StFontDef = 20;
  ASSERT_EQ(Write(u"P_", Settings(1), 1), ERROR_SUCCESS);
  const std::u16string key = ProfileKey() + u"\\P_";
  // Extra values left in the subkey must not survive the next write.
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, key, u"B9098A", REG_BINARY, {1, 2, 3});
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, key, u"EAD0F69", REG_BINARY, {4});
  ASSERT_EQ(Write(u"P_", Settings(2), 0), ERROR_SUCCESS);
  EXPECT_EQ(ProfileValue(u"P_", u"B9098AMC")->bytes, Settings(2));
  // Without a stamp record the profile reads the printer's stamp defaults, not the replaced profile's.
  EXPECT_FALSE(ProfileValue(u"P_", u"B9098STA"));
  EXPECT_FALSE(ProfileValue(u"P_", u"B9098A"));
  EXPECT_FALSE(ProfileValue(u"P_", u"EAD0F69"));
  // Absent values are no failure.
  ASSERT_EQ(Write(u"P_", Settings(3), 0), ERROR_SUCCESS);
}

// A write the registry refuses is answered with its code, so that the caller can tell the user.
TEST_F(RegistryProfilesTest, RefusedWriteAnswersTheRegistrysCode) {
  const std::u16string tooLong(256, u'x');  // a key name holds at most 255 characters
  // The registry refuses the key and its ERROR_INVALID_PARAMETER is passed back; no profile is
  // left behind, so the listing answers 0.
  EXPECT_EQ(Write(tooLong.c_str(), Settings(1), 1), ERROR_INVALID_PARAMETER);
  std::u16string name;
  std::u16string path;
  EXPECT_EQ(CRegistryOperations(printer_).FirstProfileName(&name, &path), 0);
}

TEST_F(RegistryProfilesTest, ReadFillsMissingPartsWithDefaults) {
  // The subkey exists but holds neither a settings value nor a stamp value.
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, ProfileKey() + u"\\Q_", u"Other", REG_DWORD, {1, 0, 0, 0});
  CRegistryOperations store(printer_);
  StampSettings read{};
  read.StPosDef = 77;
  Bytes settings(kStoredDevModeSize, 0xEE);
  ASSERT_EQ(store.ProfileOperation(3, u"Q_", 0, &read, settings.data()), ERROR_SUCCESS);
  EXPECT_EQ(settings, Settings(0));  // no settings value: zeros
  EXPECT_EQ(read.StPosDef, 4);       // no stamp value: the description's defaults

  // A profile that does not exist leaves both buffers alone.
  EXPECT_EQ(store.ProfileOperation(3, u"N_o_", 0, &read, settings.data()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(read.StPosDef, 4);
  // Operation 7 on an existing profile answers ERROR_SUCCESS.
  EXPECT_EQ(store.ProfileOperation(7, u"Q_", 0, &read, settings.data()), ERROR_SUCCESS);
}

TEST_F(RegistryProfilesTest, DefaultProfileIsDefConfigEvenWhenASubkeyOfItsNameExists) {
  PutPrinterData(u"DefConfig", REG_BINARY, Settings(0x42));
  stamp_.StPosDef = 9;
  // A subkey whose encoded name stands for "Jiv Config", holding its own settings and a stamp
  // position of 9.
  ASSERT_EQ(Write(u"J_i_v_ _C_o_n_f_i_g_", Settings(0x13), 1), ERROR_SUCCESS);
  CRegistryOperations store(printer_);
  StampSettings read{};
  Bytes settings(kStoredDevModeSize, 0);
  // The read ignores that subkey: the settings come from DefConfig (0x42) and the stamp from the
  // description default 4, not 9.
  ASSERT_EQ(store.ProfileOperation(3, u"Jiv Config", 0, &read, settings.data()), ERROR_SUCCESS);
  EXPECT_EQ(settings, Settings(0x42));
  EXPECT_EQ(read.StPosDef, 4);

  // CreateDefaultProfiles also clears the settings value from the subkey named after the default
  // profile.
  EXPECT_EQ(store.CreateDefaultProfiles(), 0);
  EXPECT_FALSE(ProfileValue(u"J_i_v_ _C_o_n_f_i_g_", u"B9098AMC"));
}

TEST_F(RegistryProfilesTest, MissingDefConfigLeavesTheSettingsAndAnswersTheFailure) {
  CRegistryOperations store(printer_);
  StampSettings read{};
  read.StPosDef = 77;
  Bytes settings = Settings(0xEE);
  // Without DefConfig the read fails and neither the settings buffer nor the stamp buffer is
  // written.
  EXPECT_EQ(store.ProfileOperation(3, u"Jiv Config", 0, &read, settings.data()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(settings, Settings(0xEE));
  EXPECT_EQ(read.StPosDef, 77);
}

TEST_F(RegistryProfilesTest, OlderProfilesAreConvertedWhenTheDescriptionAsksForIt) {
  LegacySettingsRecord legacy;
  std::memset(&legacy, 0, sizeof legacy);
  // Only these fields are set; orientation 0 is expected to come out as DMORIENT_LANDSCAPE and 3
  // copies as dmCopies 3.
  legacy.orientation = 0;
  legacy.copies = 3;
  legacy.modelKind = 4;
  const std::u16string old = ProfileKey() + u"\\O_l_d_";
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, old, u"B9098A", REG_BINARY, BytesOf(&legacy, sizeof legacy));
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, old, u"EAD0F69", REG_BINARY, {1, 2, 3});
  // A profile already in the new form, which the conversion must leave untouched.
  ASSERT_EQ(Write(u"N_e_w_", Settings(7), 1), ERROR_SUCCESS);

  CRegistryOperations store(printer_);
  ASSERT_EQ(store.CreateDefaultProfiles(), 0);
  const auto converted = ProfileValue(u"O_l_d_", u"B9098AMC");
  ASSERT_TRUE(converted);
  ASSERT_EQ(converted->bytes.size(), kStoredDevModeSize);
  DriverDevMode devMode{};
  std::memcpy(&devMode, converted->bytes.data(), kStoredDevModeSize);
  EXPECT_EQ(devMode.dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(devMode.dmPublic.dmCopies, 3);
  EXPECT_EQ(devMode.Signature, kDevModeSignature);  // built on the printer's defaults
  EXPECT_FALSE(ProfileValue(u"O_l_d_", u"B9098A"));
  EXPECT_FALSE(ProfileValue(u"O_l_d_", u"EAD0F69"));
  EXPECT_EQ(ProfileValue(u"N_e_w_", u"B9098AMC")->bytes, Settings(7));
  // openKey must be null afterwards, so the conversion's listing left no key handle open.
  EXPECT_EQ(store.openKey, nullptr);  // the enumeration closed the profile key
}

TEST_F(RegistryProfilesTest, WithoutAProfileKeyNameNothingLandsInTheSharedFolder) {
  CRegistryOperations store(printer_);
  // Removing the profile key-name value leaves the store without a profile key.
  ASSERT_EQ(store.DeletePrinterValue(kProfileKeyValue), 1);
  Bytes settings = Settings(1);
  EXPECT_EQ(store.ProfileOperation(1, u"X_", 1, &stamp_, settings.data()), ERROR_FILE_NOT_FOUND);
  // The write must not fall back to a subkey directly under the shared parent.
  EXPECT_FALSE(RawValue(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel\\X_", u"B9098AMC"));
}

TEST_F(RegistryProfilesTest, NamesThatWouldLeaveTheProfileKeyAreRefused) {
  // A backslash would reach below the profile key and an empty name would be the key itself, so
  // both get ERROR_INVALID_NAME; a null name gets ERROR_INVALID_PARAMETER.
  EXPECT_EQ(Write(u"a_\\_b_", Settings(1), 0), ERROR_INVALID_NAME);
  EXPECT_EQ(Write(u"", Settings(1), 0), ERROR_INVALID_NAME);
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.ProfileOperation(1, nullptr, 0, &stamp_, nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
