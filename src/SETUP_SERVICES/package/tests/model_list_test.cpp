// The models of a package per architecture: the lines of its models section with a parallel-port hardware id,
// each once, over the built packages and edits of their models sections.

#include <gtest/gtest.h>

#include "package/package_errors.h"
#include "package_test_support.h"

namespace {

using package_tests::PackageTest;

struct Model {
  std::int32_t id;
  std::u16string name;
  std::u16string hardwareId;
  bool operator==(const Model&) const = default;
};

void PrintTo(const Model& model, std::ostream* out) {
  *out << model.id << " " << winplat::to_utf8(model.name) << " " << winplat::to_utf8(model.hardwareId);
}

struct Edit {
  std::string from;
  std::string to;
};

struct ModelListCase {
  const char* name;
  const char* package;
  std::vector<Edit> edits;
  std::int32_t architecture;
  std::int32_t error;  // 0: the list is built
  std::vector<Model> models;
};

const Model kTw2100{1, u"Jiv TW 2100", u"LPTENUM\\JivTW2100"};
const Model kTw2200{2, u"Jiv TW 2200", u"LPTENUM\\JivTW2200"};
const std::string kTw2200Line = "\"Jiv TW 2200\" = JIVFYK, USBPRINT\\JivTW2200, LPTENUM\\JivTW2200, JivTW2200";

class ModelListTest : public PackageTest, public ::testing::WithParamInterface<ModelListCase> {};

TEST_P(ModelListTest, ListsTheModelsOfTheArchitecture) {
  const ModelListCase& c = GetParam();
  const std::u16string inf = CopyPackage(c.package);
  for (const Edit& edit : c.edits) EditInf(inf, edit.from, edit.to);
  IModelList* list = services_.GetModelList(inf.c_str(), c.architecture);
  EXPECT_EQ(services_.GetLastError(), c.error);
  if (c.error != 0) {
    EXPECT_EQ(list, nullptr);
    return;
  }
  ASSERT_NE(list, nullptr);
  std::vector<Model> models;
  list->MoveTo(0);
  for (IModel* model = list->GetCurrent(); model; model = list->MoveNext()) {
    models.push_back({model->GetModelId(), model->GetName(), model->GetHardwareId()});
  }
  EXPECT_EQ(models, c.models);
  list->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Packages, ModelListTest,
    ::testing::Values(
        ModelListCase{"X86OwnArchitecture", "x86", {}, 0, 0, {kTw2100, kTw2200}},
        ModelListCase{"X86AskedForX86", "x86", {}, 1, 0, {kTw2100, kTw2200}},
        ModelListCase{"X86AskedForX64", "x86", {}, 2, kPackageWrongArchitecture, {}},
        ModelListCase{"X64OwnArchitecture",
                      "x64",
                      {},
                      0,
                      0,
                      {kTw2100, {3, u"Jiv CW 3600", u"LPTENUM\\JivCW3600"},
                       {25, u"Jiv MF 7200 - Vanta", u"LPTENUM\\JivMF7200-Vanta"}}},
        ModelListCase{"X64AskedForX86", "x64", {}, 1, kPackageWrongArchitecture, {}},
        ModelListCase{"UnknownArchitecture", "x64", {}, 3, kPackageWrongArchitecture, {}},
        // A multi-platform package has no architecture of its own; its x86 models are in the plain section.
        ModelListCase{"MultiOwnArchitecture", "multi", {}, 0, kPackageWrongArchitecture, {}},
        ModelListCase{"MultiX86FromThePlainSection", "multi", {}, 1, 0, {kTw2100, kTw2200}},
        ModelListCase{"MultiX64", "multi", {}, 2, 0, {kTw2100, kTw2200}},
        // With both decorations named, x64 reads its own section, not the x86 one.
        ModelListCase{"MultiWithBothDecorations",
                      "multi",
                      {{"%Maker% = Jiv, NTamd64", "%Maker% = Jiv, NTx86, NTamd64"},
                       {"[Jiv]\r\n", "[Jiv.NTx86]\r\n\"Jiv PW 1000\" = JIVFYK, LPTENUM\\JivPW1000\r\n"}},
                      2,
                      0,
                      {kTw2100, kTw2200}},
        ModelListCase{"MultiX86WithBothDecorations",
                      "multi",
                      {{"%Maker% = Jiv, NTamd64", "%Maker% = Jiv, NTx86, NTamd64"},
                       {"[Jiv]\r\n", "[Jiv.NTx86]\r\n\"Jiv PW 1000\" = JIVFYK, LPTENUM\\JivPW1000\r\n"}},
                      1,
                      0,
                      {{10, u"Jiv PW 1000", u"LPTENUM\\JivPW1000"}, kTw2100, kTw2200}},
        ModelListCase{"X64WithoutItsModelsSection", "x64", {{"[Jiv.NTamd64]", "[Jiv.NTia64]"}}, 0,
                      kPackageLineMissing, {}},
        // A class "Printer" package without parallel-port ids has no models, which is no failure.
        ModelListCase{"NoParallelPortIds", "no_lptenum", {}, 0, 0, {}},
        ModelListCase{"ModelOfAnotherVendor", "other_family", {}, 0, 0, {{18, u"Lorvik LX 940", u"LPTENUM\\LorvikLX940"}}},
        ModelListCase{
            "LinesThatAreNoModelsOrRepeatOne",
            "x86",
            {{kTw2200Line, kTw2200Line + "\r\n"
                                         // only an install section
                                         "\"Jiv PW 600\" = JIVFYK\r\n"
                                         // the hardware ids' prefix is exact
                                         "\"Jiv PW 700\" = JIVFYK, lptenum\\JivPW700\r\n"
                                         // the same model again, in other letter cases
                                         "\"JIV TW 2100\" = jivfyk, USBPRINT\\X, LPTENUM\\JIVTW2100\r\n"
                                         // a name the catalogue does not know, with the id between two others
                                         "\"Jiv TW 9900\" = JIVFYK, USBPRINT\\JivTW9900, LPTENUM\\JivTW9900, Third"}},
            1,
            0,
            {kTw2100, kTw2200, {0, u"Jiv TW 9900", u"LPTENUM\\JivTW9900"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackageTest, AModelListNeedsAnInfThatOpens) {
  EXPECT_EQ(services_.GetModelList(nullptr, 0), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageMissingArgument);
  EXPECT_EQ(services_.GetModelList(u"C:\\packages\\none.inf", 0), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageInfNotOpened);
  // A package that cannot be read has no models.
  const std::u16string inf = CopyPackage("class_net");
  EXPECT_EQ(services_.GetModelList(inf.c_str(), 0), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPackageNotPrinterClass);
}

// Thirty-two thousand distinct models, each also written a second time in other letter cases: every model is
// listed once, in order, at a size where comparing each model with every listed one would take minutes.
TEST_F(PackageTest, ManyModelsAreListedOnceEach) {
  constexpr int kManyModels = 32000;
  const std::u16string inf = CopyPackage("x64");
  std::string lines;
  for (int i = 0; i < kManyModels; ++i) {
    const std::string number = std::to_string(i);
    lines += "\"Lorvik " + number + "\" = JIVFYK, LPTENUM\\Lorvik" + number + "\r\n";
    lines += "\"LORVIK " + number + "\" = jivfyk, LPTENUM\\LORVIK" + number + "\r\n";
  }
  EditInf(inf, "[Jiv.NTamd64]\r\n", "[Jiv.NTamd64]\r\n" + lines);
  const Owned<IModelList> models(services_.GetModelList(inf.c_str(), 0));
  ASSERT_NE(models, nullptr);
  ASSERT_EQ(models->GetCount(), kManyModels + 3);
  EXPECT_EQ(std::u16string(models->GetAt(0)->GetName()), u"Lorvik 0");
  EXPECT_EQ(std::u16string(models->GetAt(kManyModels - 1)->GetName()), u"Lorvik 31999");
  EXPECT_EQ(std::u16string(models->GetAt(kManyModels)->GetName()), u"Jiv TW 2100");
}

// String tokens that would make the file's text far larger than the file do not open it, whoever asks.
TEST_F(PackageTest, AnInfThatSubstitutionWouldInflateDoesNotOpen) {
  struct InflationCase {
    const char* what;
    std::string strings;  // added to [Strings]
    std::string use;      // a line of the models section
    std::int32_t error;
  };
  const std::string longValue(4000, 'v');
  std::string manyUses;
  for (int i = 0; i < 3000; ++i) manyUses += "%Long%";
  std::string manyLines;
  for (int i = 0; i < 4200; ++i) manyLines += "\"M" + std::to_string(i) + "\" = %Long%\r\n";
  const InflationCase cases[] = {
      {"a line thousands of values long", "Long = \"" + longValue + "\"\r\n", "\"M\" = " + manyUses + "\r\n",
       kPackageInfNotOpened},
      {"a file whose lines add up to more than the bound", "Long = \"" + longValue + "\"\r\n", manyLines,
       kPackageNoMemory},
  };
  for (const InflationCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string inf = CopyPackage("x64", winplat::from_utf8(c.what));
    EditInf(inf, "[Strings]\r\n", "[Strings]\r\n" + c.strings);
    EditInf(inf, "[Jiv.NTamd64]\r\n", "[Jiv.NTamd64]\r\n" + c.use);
    EXPECT_EQ(services_.GetModelList(inf.c_str(), 0), nullptr);
    EXPECT_EQ(services_.GetLastError(), c.error);
    EXPECT_EQ(services_.ExtractPackageInformation(inf.c_str()), nullptr);
    EXPECT_EQ(services_.GetLastError(), c.error);
    IStringList* missing = nullptr;
    EXPECT_FALSE(services_.CheckPackageIntegrity(inf.c_str(), &missing));
    EXPECT_EQ(services_.GetLastError(), c.error);
    EXPECT_EQ(services_.BuildDriverInfo(inf.c_str(), 0, 2), nullptr);
    EXPECT_EQ(services_.GetLastError(), c.error);
  }
}

}  // namespace
