// Run-time classes, files and archives: classes created and found by name (a loaded library's too), CFile's
// failure causes, and CArchive's bytes for values, texts and objects, checked byte for byte and read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "fixtures/fixture_afxmodule.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

// A serializable class of the program; the fixture library implements one of the same name.
class CFixtureShape : public CObject {
  // The program's own copy of the class: its CRuntimeClass differs from the library's copy of the
  // same name.
  DECLARE_SERIAL(CFixtureShape)
 public:
  CFixtureShape() = default;
  CFixtureShape(WORD sides, const CString& name) : sides_(sides), name_(name) {}
  // Loading must read the fields in the order they were stored. That order is two bytes of sides_,
  // then name_ as marked text, as the object bytes expected further down show.
  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      archive << sides_ << name_;
    } else {
      archive >> sides_ >> name_;
    }
  }
  WORD sides_ = 0;
  CString name_;
};
// Schema 1 is written with each new class. A stored schema of 2 makes loading throw badSchema in
// the damaged-archive test.
IMPLEMENT_SERIAL(CFixtureShape, CObject, 1)

// Creatable by name, but not storable.
class CFixtureTool : public CCmdTarget {
  DECLARE_DYNCREATE(CFixtureTool)
};
// DYNCREATE alone makes the class creatable by name but leaves IsSerializable false.
IMPLEMENT_DYNCREATE(CFixtureTool, CCmdTarget)

namespace {

using Bytes = std::vector<BYTE>;

class FrameworkArchiveTest : public UiTest {
 protected:
  // Turns a name under root() into the Windows path that CFile takes. file_bytes and write_bytes
  // reach the same file through the host path instead.
  std::u16string file_path(const char* name) const {
    return winplat::to_windows_path(root() / name);
  }
  Bytes file_bytes(const char* name) const {
    std::ifstream in(root() / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void write_bytes(const char* name, const Bytes& bytes) const {
    std::ofstream(root() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  // What `store` writes through an archive into a fresh file.
  template <class Store>
  Bytes stored(Store store) {
    // modeCreate truncates any earlier stored.bin, so the result holds only what this store wrote.
    CFile file(file_path("stored.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
    {
      // The archive is destroyed in its own scope so that its buffered bytes reach the file before
      // Close.
      CArchive archive(&file, CArchive::store);
      store(archive);
    }
    file.Close();
    return file_bytes("stored.bin");
  }
  // An archive over the given bytes, for loading.
  template <class Load>
  void load(const Bytes& bytes, Load load) {
    // load.bin is rewritten each time. The callback runs with both the file and the archive open,
    // so exceptions have to be caught inside it, as the damaged-archive test does.
    write_bytes("load.bin", bytes);
    CFile file(file_path("load.bin").c_str(), CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    load(archive);
  }
};

TEST_F(FrameworkArchiveTest, RunTimeClassesKnowTheirNamesBasesAndCreateByName) {
  EXPECT_STREQ(RUNTIME_CLASS(CFixtureShape)->m_lpszClassName, "CFixtureShape");
  EXPECT_TRUE(RUNTIME_CLASS(CDialog)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
  CDialog dialog;
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CFile)));

  struct Case {
    const char* name;
    const CRuntimeClass* found;
    bool creates;
  };
  const Case cases[] = {
      {"CFixtureShape", RUNTIME_CLASS(CFixtureShape), true},
      {"CFixtureTool", RUNTIME_CLASS(CFixtureTool), true},
      {"CWnd", RUNTIME_CLASS(CWnd), false},  // dynamic only: known, not creatable
      {"CFixtureshape", nullptr, false},      // names are exact
      {"CNoSuchClass", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The narrow and wide lookups must agree, including null for names that no class has.
    EXPECT_EQ(CRuntimeClass::FromName(c.name), c.found);
    EXPECT_EQ(CRuntimeClass::FromName(winplat::from_utf8(c.name).c_str()), c.found);
    // CreateObject needs a class that is creatable as well as known, so CWnd and unknown names
    // yield null.
    CObject* made = CRuntimeClass::CreateObject(winplat::from_utf8(c.name).c_str());
    EXPECT_EQ(made != nullptr, c.creates);
    if (made) {
      EXPECT_EQ(made->GetRuntimeClass(), c.found);
      delete made;
    }
  }
  // IMPLEMENT_SERIAL makes CFixtureShape storable; CFixtureTool, declared only DYNCREATE, is not.
  EXPECT_TRUE(CFixtureShape().IsSerializable());
  EXPECT_FALSE(CFixtureTool().IsSerializable());
}

TEST_F(FrameworkArchiveTest, ALoadedLibrarysClassesAreFoundWhileItIsLoadedItsOwnFirstInside) {
  const std::u16string path = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureafx.dll");
  // Two rounds show that unloading removes the library's classes and that loading again registers
  // them afresh.
  for (int round = 0; round < 2; ++round) {
    HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_NE(library, nullptr);
    const auto create = reinterpret_cast<FixtureModuleCreateProc>(GetProcAddress(library, "FixtureModuleCreate"));
    ASSERT_NE(create, nullptr);
    // The library's own class inside it; outside, the program's of the same name.
    CObject* inside = create(u"CFixtureShape");
    ASSERT_NE(inside, nullptr);
    // A distinct CRuntimeClass with the same name shows that the library created its own class,
    // not the program's.
    EXPECT_NE(inside->GetRuntimeClass(), RUNTIME_CLASS(CFixtureShape));
    EXPECT_STREQ(inside->GetRuntimeClass()->m_lpszClassName, "CFixtureShape");
    EXPECT_NE(CRuntimeClass::FromName("CFixtureLibraryOnly"), nullptr);
    // Outside the library the program's class keeps the name, even while the library's copy is
    // registered.
    EXPECT_EQ(CRuntimeClass::FromName("CFixtureShape"), RUNTIME_CLASS(CFixtureShape));
    // The object's destructor is library code, so the object has to be deleted before FreeLibrary.
    delete inside;
    ASSERT_TRUE(FreeLibrary(library));
    EXPECT_EQ(CRuntimeClass::FromName("CFixtureLibraryOnly"), nullptr) << "unloaded with its library";
  }
}

TEST_F(FrameworkArchiveTest, ValuesAndTextsAreStoredByteForByteAndLoadBack) {
  const CString long_text(u'x', 300);
  struct Case {
    const char* what;
    std::function<void(CArchive&)> store;
    Bytes bytes;
    std::function<void(CArchive&)> check;
  };
  // Each case lists the exact bytes, little-endian. UINT 0x01020304 is written 04 03 02 01, and
  // LONGLONG 1<<40 puts 0x01 in byte 5 because 40 / 8 = 5. bool and char take one byte, WCHAR two.
  // Texts start with FF FE FF for UTF-16, then a one-byte character count: "Ab" is 02 41 00 62 00.
  const Case cases[] = {
      {"BYTE", [](CArchive& a) { a << BYTE{0x12}; }, {0x12},
       [](CArchive& a) { BYTE v = 0; a >> v; EXPECT_EQ(v, 0x12); }},
      {"WORD", [](CArchive& a) { a << WORD{0x1234}; }, {0x34, 0x12},
       [](CArchive& a) { WORD v = 0; a >> v; EXPECT_EQ(v, 0x1234); }},
      {"SHORT", [](CArchive& a) { a << SHORT{-2}; }, {0xFE, 0xFF},
       [](CArchive& a) { SHORT v = 0; a >> v; EXPECT_EQ(v, -2); }},
      {"INT", [](CArchive& a) { a << INT{-1}; }, {0xFF, 0xFF, 0xFF, 0xFF},
       [](CArchive& a) { INT v = 0; a >> v; EXPECT_EQ(v, -1); }},
      {"UINT", [](CArchive& a) { a << UINT{0x01020304}; }, {0x04, 0x03, 0x02, 0x01},
       [](CArchive& a) { UINT v = 0; a >> v; EXPECT_EQ(v, 0x01020304u); }},
      {"LONGLONG", [](CArchive& a) { a << (LONGLONG{1} << 40); }, {0, 0, 0, 0, 0, 0x01, 0, 0},
       [](CArchive& a) { LONGLONG v = 0; a >> v; EXPECT_EQ(v, LONGLONG{1} << 40); }},
      {"bool", [](CArchive& a) { a << true << false; }, {0x01, 0x00},
       [](CArchive& a) { bool t = false, f = true; a >> t >> f; EXPECT_TRUE(t); EXPECT_FALSE(f); }},
      {"char and WCHAR", [](CArchive& a) { a << 'A' << u'\u00e9'; }, {0x41, 0xE9, 0x00},
       [](CArchive& a) { char c = 0; WCHAR w = 0; a >> c >> w; EXPECT_EQ(c, 'A'); EXPECT_EQ(w, u'\u00e9'); }},
      {"float", [](CArchive& a) { a << 1.0f; }, {0x00, 0x00, 0x80, 0x3F},
       [](CArchive& a) { float v = 0; a >> v; EXPECT_EQ(v, 1.0f); }},
      {"double", [](CArchive& a) { a << 0.5; }, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F},
       [](CArchive& a) { double v = 0; a >> v; EXPECT_EQ(v, 0.5); }},
      {"text", [](CArchive& a) { a << CString(u"Ab"); }, {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x62, 0x00},
       [](CArchive& a) { CString v; a >> v; EXPECT_EQ(utf8(v.str()), "Ab"); }},
      {"empty text", [](CArchive& a) { a << CString(); }, {0xFF, 0xFE, 0xFF, 0x00},
       [](CArchive& a) { CString v(u"old"); a >> v; EXPECT_TRUE(v.IsEmpty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case stores into a fresh file and loads those same bytes back, so a wrong layout and a
    // wrong read-back are reported separately under the case's name.
    const Bytes bytes = stored(c.store);
    EXPECT_EQ(bytes, c.bytes);
    load(bytes, c.check);
  }

  // A text of 255 characters or more takes a WORD length after 0xFF.
  const Bytes bytes = stored([&](CArchive& a) { a << long_text; });
  // The 300 characters are stored as three mark bytes, then 0xFF, then the WORD 0x012C (300,
  // written 2C 01), then 600 bytes of UTF-16.
  ASSERT_EQ(bytes.size(), 6u + 600u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
  load(bytes, [&](CArchive& a) { CString v; a >> v; EXPECT_EQ(v, long_text); });
  // A text stored without the Unicode mark is ANSI, widened from the code page.
  load({0x03, 'a', 'b', 0xE9}, [](CArchive& a) { CString v; a >> v; EXPECT_EQ(v, CString(u"ab\u00e9")); });
}

TEST_F(FrameworkArchiveTest, ObjectsBringTheirClassOnceAndRepeatsAreReferences) {
  CFixtureShape square(4, u"square");
  CFixtureShape triangle(3, u"tri");
  const Bytes bytes = stored([&](CArchive& a) {
    a << &square << &triangle << &square << static_cast<CObject*>(nullptr);
  });
  // The new class (tag, schema, name), the first object's data, then the class by index 1 and the second's
  // data, then the first object by index 2, then null.
  const Bytes expected = {
      0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00, 'C', 'F', 'i', 'x', 't', 'u', 'r', 'e', 'S', 'h', 'a', 'p', 'e',
      0x04, 0x00, 0xFF, 0xFE, 0xFF, 0x06, 's', 0, 'q', 0, 'u', 0, 'a', 0, 'r', 0, 'e', 0,
      0x01, 0x80, 0x03, 0x00, 0xFF, 0xFE, 0xFF, 0x03, 't', 0, 'r', 0, 'i', 0,
      0x02, 0x00,
      0x00, 0x00};
  // The class takes index 1, square index 2 and triangle index 3. 0xFFFF announces a new class,
  // followed by schema 1 and the name length 13 as a WORD. The class reference 0x8001 is written
  // 01 80, with the high bit marking a class. The repeat of square is 0x0002, and null is 0x0000.
  EXPECT_EQ(bytes, expected);

  load(bytes, [](CArchive& a) {
    CFixtureShape* first = nullptr;
    CFixtureShape* second = nullptr;
    CFixtureShape* again = nullptr;
    CFixtureShape marker;
    // none starts non-null, so reading proves that the null tag sets it to nullptr.
    CObject* none = &marker;
    a >> first >> second >> again >> none;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->sides_, 4);
    EXPECT_EQ(utf8(first->name_.str()), "square");
    EXPECT_EQ(utf8(second->name_.str()), "tri");
    EXPECT_EQ(again, first) << "a repeat is the object loaded before";
    EXPECT_EQ(none, nullptr);
    // again points at first, so only two objects exist to delete.
    delete first;
    delete second;
  });
}

TEST_F(FrameworkArchiveTest, DamagedArchivesThrowTheirCause) {
  CFixtureShape square(4, u"square");
  const Bytes good = stored([&](CArchive& a) { a << &square; });
  Bytes unknown = good;
  // Byte 6 is the first letter of the name, after the two-byte tag, schema and length. Changing it
  // leaves a name that no class has.
  unknown[6] = 'X';  // "XFixtureShape"
  Bytes old_schema = good;
  // Byte 2 is the low byte of the schema, which was stored as 1.
  old_schema[2] = 0x02;
  struct Case {
    const char* what;
    Bytes bytes;
    const CRuntimeClass* expected;
    int cause;
    bool text = false;  // a text is loaded instead of an object
  };
  // Dropping 3 bytes cuts into the name text. CWnd is asked for a class not derived from it.
  // 0x0005 and 0x8007 name an object and a class that were never read. The last case is 0xFF then
  // WORD 0xFFFF, which calls for a DWORD length: 00 00 01 00 is 65536 characters, far beyond the
  // file.
  const Case cases[] = {
      {"cut short", Bytes(good.begin(), good.end() - 3), RUNTIME_CLASS(CFixtureShape), CArchiveException::endOfFile},
      {"unknown class", unknown, RUNTIME_CLASS(CFixtureShape), CArchiveException::badClass},
      {"other schema", old_schema, RUNTIME_CLASS(CFixtureShape), CArchiveException::badSchema},
      {"other class asked", good, RUNTIME_CLASS(CWnd), CArchiveException::badClass},
      {"object never loaded", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
      {"class never loaded", {0x07, 0x80}, nullptr, CArchiveException::badIndex},
      {"text longer than the file", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, nullptr,
       CArchiveException::endOfFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The value stays -1 if nothing throws, so a missing exception fails the comparison below.
    int cause = -1;
    load(c.bytes, [&](CArchive& a) {
      try {
        if (c.text) {
          CString text;
          a >> text;
        } else {
          // ReadObject is given the expected class so that it can reject a mismatch. A null result
          // makes the delete a no-op.
          delete a.ReadObject(c.expected);
        }
      } catch (CArchiveException* failure) {
        cause = failure->m_cause;
        // The framework throws exceptions as pointers; they are freed with Delete.
        failure->Delete();
      }
    });
    EXPECT_EQ(cause, c.cause);
  }
  // Read answers what there was, without throwing.
  load({1, 2, 3}, [](CArchive& a) {
    BYTE buffer[8] = {};
    // Unlike the >> operators, Read stops at the end of the file and returns the 3 bytes that were
    // there.
    EXPECT_EQ(a.Read(buffer, 8), 3u);
  });
}

TEST_F(FrameworkArchiveTest, FilesOpenByTheirFlagsAndReportFailureCauses) {
  const std::u16string path = file_path("data.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    // From a length of 6, an offset of -2 from the end lands at 4.
    EXPECT_EQ(file.Seek(-2, CFile::end), 4u);
    // The zeroed buffer keeps "ef" terminated, because Read fills only 2 of its 4 bytes.
    char tail[4] = {};
    EXPECT_EQ(file.Read(tail, 4), 2u) << "a read at the end answers what there was";
    EXPECT_STREQ(tail, "ef");
    // Truncates the file to "abc", which the next open reads back as length 3.
    file.SetLength(3);
    // GetFileName gives the name alone, without the folder.
    EXPECT_EQ(utf8(file.GetFileName().str()), "data.bin");
  }
  {
    CFile kept(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
    EXPECT_EQ(kept.GetLength(), 3u) << "modeNoTruncate keeps the content";
  }

  // holder keeps the file open with exclusive sharing for the whole loop. That is why the third
  // case is refused even though it asks for shareDenyNone.
  CFile holder(path.c_str(), CFile::modeRead | CFile::shareExclusive);
  struct Case {
    std::u16string name;
    UINT flags;
    int cause;
    LONG os_error;
  };
  const Case cases[] = {
      {file_path("missing.bin"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {file_path("no-folder/missing.bin"), CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {path, CFile::modeRead | CFile::shareDenyNone, CFileException::sharingViolation, ERROR_SHARING_VIOLATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.name.c_str(), c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_lOsError, c.os_error);
    // The exception keeps the file name exactly as it was asked for.
    EXPECT_EQ(error.m_strFileName, CString(c.name));
    // The constructor throws the same cause.
    int thrown = -1;
    try {
      CFile opened(c.name.c_str(), c.flags);
    } catch (CFileException* failure) {
      thrown = failure->m_cause;
      failure->Delete();
    }
    EXPECT_EQ(thrown, c.cause);
  }
}

}  // namespace
