// Creating objects of registered classes: the system's classes in every fresh root, a class registered by a
// test with its own server module, unregistered and broken registrations, and the seams.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/modules.h"
#include "base/winplat.h"
#include "com/com_frame.h"
#include "com/comdef.h"
#include "fixtures/fixture_ids.h"
#include "registry/registry.h"
#include "testing/machine_root_fixture.h"
#include "tracked_object.h"

using winplat::testing::MachineRootTest;

// Declares the IFixtureCounterPtr smart pointer used below.
_COM_SMARTPTR_TYPEDEF(IFixtureCounter, IID_IFixtureCounter);

namespace {

constexpr char16_t kDocumentProgId[] = u"Msxml2.DOMDocument";
constexpr char16_t kFixtureProgId[] = u"Winplat.FixtureCounter";
// Has no registration until FailuresGiveWindowsResults points it at a server file that does not
// exist.
constexpr CLSID kOtherClass = {0xE069C219, 0xC7C2, 0x4AFC, {0xB3, 0x06, 0xE4, 0x61, 0xDC, 0x9B, 0xA0, 0x4B}};

// 39 characters hold the braced 38-character GUID text plus its terminator.
std::u16string clsid_text(REFCLSID clsid) {
  WCHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

// Creates the key and any missing parents under HKEY_CLASSES_ROOT; an empty name sets the key's
// default value, and the size is in bytes including the terminator, for example "Both" needs 5 × 2
// = 10.
void set_text(const std::u16string& path, const char16_t* name, const std::u16string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

// The two placeholder texts let a failing comparison show whether the key or the value was
// missing; size starts as the buffer's size in bytes.
std::u16string text_value(const std::u16string& path, const char16_t* name) {
  WCHAR text[MAX_PATH] = {};
  DWORD size = sizeof text;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<no key>";
  const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? text : u"<no value>";
}

// Registers a class as an installer does: <ProgID>\CLSID and CLSID\{...}\InprocServer32.
void register_class(const char16_t* prog_id, REFCLSID clsid, const std::u16string& server) {
  // The ProgID key's default value is its own name, and the other two keys link ProgID to class id
  // and class id to server path.
  set_text(prog_id, u"", prog_id);
  set_text(std::u16string(prog_id) + u"\\CLSID", u"", clsid_text(clsid));
  set_text(u"CLSID\\" + clsid_text(clsid) + u"\\InprocServer32", u"", server);
}

std::u16string fixture_server() {
  return winplat::to_windows_path(winplat::testing::test_bin_dir() / "comfixture.dll");
}

// Asks the loaded fixture module, through its export, how many of its objects are alive; -1 when
// the export is not found.
LONG fixture_live_objects() {
  const HMODULE server = GetModuleHandleW(u"comfixture.dll");
  const auto live = reinterpret_cast<FixtureLiveObjectsProc>(GetProcAddress(server, "FixtureLiveObjects"));
  return live ? live() : -1;
}

class ClassCreation : public MachineRootTest {
 protected:
  // Every test body runs inside one single-threaded initialisation, which TearDown balances.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }

  // Resolves the document class in the current root; EXPECT is used because ASSERT cannot return
  // from a function that returns a value.
  CLSID document_class() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(kDocumentProgId, &clsid), S_OK);
    return clsid;
  }
};

TEST_F(ClassCreation, TheSystemsClassesAreRegisteredInEveryFreshRootAndServedByThePlatform) {
  // Two fresh roots in turn; each must register the system classes anew.
  for (int root = 0; root < 2; ++root) {
    winplat::testing::FreshMachineRoot fresh;
    const CLSID clsid = document_class();
    const std::u16string class_key = u"CLSID\\" + clsid_text(clsid);
    EXPECT_EQ(text_value(class_key + u"\\InprocServer32", u""), u"C:\\windows\\system32\\msxml3.dll");
    EXPECT_EQ(text_value(class_key + u"\\InprocServer32", u"ThreadingModel"), u"Both");
    EXPECT_EQ(text_value(class_key + u"\\ProgID", u""), kDocumentProgId);

    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(OleRun(object), S_OK);
    // A count of 0 on release shows the caller held the only reference.
    EXPECT_EQ(object->Release(), 0u);
  }
}

TEST_F(ClassCreation, ARegisteredServerModuleServesItsClassUntilTheLastUninitialise) {
  register_class(kFixtureProgId, CLSID_FixtureCounter, fixture_server());
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(kFixtureProgId, &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_FixtureCounter));
  {
    // One object is created by ProgID and one by class id; each has its own counter, so two Next
    // calls give 2 on the first and one gives 1 on the second.
    IFixtureCounterPtr first;
    ASSERT_EQ(first.CreateInstance(kFixtureProgId), S_OK);
    IFixtureCounterPtr second;
    ASSERT_EQ(second.CreateInstance(CLSID_FixtureCounter, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    LONG value = 0;
    first->Next(&value);
    first->Next(&value);
    EXPECT_EQ(value, 2);
    second->Next(&value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(fixture_live_objects(), 2);
  }
  // The smart pointers released both objects at the end of the scope, but the module stays loaded.
  EXPECT_EQ(fixture_live_objects(), 0);

  // A nested initialisation's give-back keeps the module; the last one frees it.
  ASSERT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  // The count is back to 1 after the nested call, so the module stays loaded; at 0 it is unloaded.
  EXPECT_NE(GetModuleHandleW(u"comfixture.dll"), nullptr);
  CoUninitialize();
  EXPECT_EQ(GetModuleHandleW(u"comfixture.dll"), nullptr);
  // The test initialises again so that TearDown's CoUninitialize stays balanced.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);  // for TearDown
}

TEST_F(ClassCreation, FailuresGiveWindowsResults) {
  register_class(kFixtureProgId, CLSID_FixtureCounter, fixture_server());
  // Each registration sets up one failure: a server path with no file, the platform library itself
  // (no DllGetClassObject), and the fixture module and the system module asked for classes they do
  // not serve.
  register_class(u"Winplat.MissingServer", kOtherClass, u"C:\\nowhere\\missing.dll");
  const CLSID no_entry_point = {0xEFC9EB89, 0xD62F, 0x42BA, {0x81, 0x4C, 0xA8, 0x6E, 0x19, 0xF8, 0x06, 0x0F}};
  register_class(u"Winplat.NoEntryPoint", no_entry_point,
                 winplat::to_windows_path(winplat::testing::output_dir() / "libwinplat.so"));
  const CLSID wrong_module = {0x4B0CB92C, 0x9460, 0x4D4E, {0x80, 0xF8, 0x97, 0xEC, 0x2D, 0xC4, 0x18, 0xBD}};
  register_class(u"Winplat.WrongModule", wrong_module, fixture_server());
  const CLSID wrong_system_module = {0xEA7B864B, 0x565E, 0x4A49, {0xA4, 0xB7, 0xDD, 0xF1, 0xFB, 0x5A, 0x6F, 0x6D}};
  // The server path differs from the registered msxml3.dll path only in letter case, so it is
  // still recognised as the platform's own server.
  register_class(u"Winplat.WrongSystemModule", wrong_system_module, u"C:\\Windows\\System32\\MSXML3.DLL");
  // A ProgID whose CLSID value cannot be parsed as a class id.
  set_text(u"Winplat.Malformed\\CLSID", u"", u"{not a class id}");

  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Winplat.Unregistered", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"Winplat.Malformed", &clsid), CO_E_CLASSSTRING);
  // A name that reaches into the CLSID tree is not resolved either.
  EXPECT_EQ(CLSIDFromProgID(u"CLSID\\Nested", &clsid), CO_E_CLASSSTRING);

  struct Case {
    const char* name;
    CLSID clsid;
    bool aggregate;
    DWORD context;
    REFIID iid;
    HRESULT result;
  } cases[] = {
      {"unregistered class", {0xBA5A1B2A, 0x68D0, 0x4539, {0x8B, 0xE9, 0xEB, 0x64, 0xAB, 0x6F, 0x6D, 0x42}}, false,
       CLSCTX_ALL, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"no in-process context", CLSID_FixtureCounter, false, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"aggregation", CLSID_FixtureCounter, true, CLSCTX_ALL, IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"aggregating a system class", document_class(), true, CLSCTX_ALL, IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"missing interface", CLSID_FixtureCounter, false, CLSCTX_ALL, IID_IClassFactory, E_NOINTERFACE},
      {"missing server file", kOtherClass, false, CLSCTX_ALL, IID_IUnknown, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"server without DllGetClassObject", no_entry_point, false, CLSCTX_ALL, IID_IUnknown, CO_E_ERRORINDLL},
      {"server of other classes", wrong_module, false, CLSCTX_ALL, IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
      {"system server of other classes", wrong_system_module, false, CLSCTX_ALL, IID_IUnknown,
       CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const Case& c : cases) {
    com_test::TrackedObject outer;
    // Preset to a non-null value, so the later check shows that every failing call writes null to
    // the out pointer.
    void* object = reinterpret_cast<void*>(1);
    // The outer object's IUnknown is passed only for the aggregation cases.
    EXPECT_EQ(CoCreateInstance(c.clsid, c.aggregate ? outer.unknown() : nullptr, c.context, c.iid, &object),
              c.result)
        << c.name;
    EXPECT_EQ(object, nullptr) << c.name;
  }
  // These cases need not have loaded the fixture module; if one did, no object of a failed
  // creation may remain alive.
  if (GetModuleHandleW(u"comfixture.dll")) {
    EXPECT_EQ(fixture_live_objects(), 0);
  }

  // A thread that never initialised COM gets CO_E_NOTINITIALIZED.
  std::thread([] {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FixtureCounter, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
              CO_E_NOTINITIALIZED);
  }).join();
}

TEST_F(ClassCreation, SeamsUnregisterAClassOrFailItsCreationInTheirRootOnly) {
  const CLSID clsid = document_class();
  IUnknownPtr object;
  // From now on, creating this class in this root fails with the given result.
  winplat::com::fail_class_creation(clsid, E_OUTOFMEMORY);
  EXPECT_EQ(object.CreateInstance(clsid), E_OUTOFMEMORY);
  {
    winplat::testing::FreshMachineRoot other;
    // A fresh root does not see the failure set in the first one.
    EXPECT_EQ(object.CreateInstance(kDocumentProgId), S_OK);
    object = nullptr;
  }
  // Passing S_OK removes the failure again.
  winplat::com::fail_class_creation(clsid, S_OK);
  EXPECT_EQ(object.CreateInstance(clsid), S_OK);
  object = nullptr;

  // The class is removed from this root; the two attempts show that later lookups do not register
  // it again.
  winplat::com::unregister_class(kDocumentProgId);
  for (int attempt = 0; attempt < 2; ++attempt) {
    CLSID found{};
    EXPECT_EQ(CLSIDFromProgID(kDocumentProgId, &found), CO_E_CLASSSTRING);
    EXPECT_EQ(object.CreateInstance(clsid), REGDB_E_CLASSNOTREG);
  }
  // Another fresh root registers the system classes anew, so the class can be created there.
  winplat::testing::FreshMachineRoot other;
  EXPECT_EQ(object.CreateInstance(kDocumentProgId), S_OK);
}

}  // namespace
