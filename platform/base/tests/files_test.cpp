#include "base/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;

namespace {

class Files : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectoryW(u"C:\\Data", nullptr)); }

  static void put(const std::u16string& path, const std::string& content) {
    std::ofstream(*winplat::map_path(path), std::ios::binary) << content;
  }
  static std::string content(const std::u16string& path) {
    std::ifstream in(*winplat::map_path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

struct DispositionCase {
  const char* label;
  const char16_t* path;
  bool existing;  // the file holds "old" before the call
  DWORD access;
  DWORD disposition;
  bool opens;
  DWORD error;  // last error after the call
  const char* content_after;
};

TEST_F(Files, CreateDispositionsAndTheirLastErrors) {
  const DWORD rw = GENERIC_READ | GENERIC_WRITE;
  const DispositionCase cases[] = {
      {"create new over existing", u"C:\\Data\\a.txt", true, rw, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {"create new", u"C:\\Data\\b.txt", false, rw, CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"create always over existing", u"C:\\Data\\c.txt", true, rw, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"create always", u"C:\\Data\\d.txt", false, rw, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {"open existing", u"C:\\Data\\e.txt", true, GENERIC_READ, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {"open missing", u"C:\\Data\\f.txt", false, GENERIC_READ, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open in a missing folder", u"C:\\Nope\\g.txt", false, GENERIC_READ, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND,
       nullptr},
      {"create in a missing folder", u"C:\\Nope\\g.txt", false, rw, CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND,
       nullptr},
      {"open always existing", u"C:\\Data\\h.txt", true, rw, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"open always missing", u"C:\\Data\\i.txt", false, rw, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"truncate existing", u"C:\\Data\\j.txt", true, GENERIC_WRITE, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {"truncate missing", u"C:\\Data\\k.txt", false, GENERIC_WRITE, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND,
       nullptr},
      {"truncate without write access", u"C:\\Data\\l.txt", true, GENERIC_READ, TRUNCATE_EXISTING, false,
       ERROR_INVALID_PARAMETER, "old"},
      {"no disposition", u"C:\\Data\\m.txt", true, GENERIC_READ, 0, false, ERROR_INVALID_PARAMETER, "old"},
      {"a folder", u"C:\\Data", false, GENERIC_READ, OPEN_EXISTING, false, ERROR_ACCESS_DENIED, nullptr},
      {"wildcard in the name", u"C:\\Data\\*.txt", false, GENERIC_READ, OPEN_EXISTING, false, ERROR_INVALID_NAME,
       nullptr},
      {"forbidden character", u"C:\\Data\\a|b", false, rw, CREATE_ALWAYS, false, ERROR_INVALID_NAME, nullptr},
      {"a network share", u"\\\\server\\share\\x", false, rw, CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"an empty name", u"", false, GENERIC_READ, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.existing) put(c.path, "old");
    SetLastError(0xDEAD);
    const HANDLE file = CreateFileW(c.path, c.access, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    if (c.content_after) {
      EXPECT_EQ(content(c.path), c.content_after);
    }
  }
}

// Opens of existing files find them in any case and tell a missing file from a missing folder.
TEST_F(Files, OpensOfExistingFilesIgnoreCase) {
  const struct {
    const char16_t* path;
    DWORD disposition;
    DWORD error;  // 0: opens the file
  } cases[] = {
      {u"C:\\Data\\Report.txt", OPEN_EXISTING, 0},
      {u"c:\\DATA\\report.TXT", OPEN_EXISTING, 0},
      {u"C:\\data\\Report.txt", TRUNCATE_EXISTING, 0},
      {u"C:\\Data\\Other.txt", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {u"C:\\Nowhere\\Report.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"C:\\Data\\Report.txt\\x", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"C:\\Data\\Re<port.txt", OPEN_EXISTING, ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    put(u"C:\\Data\\Report.txt", "report");
    const HANDLE file = CreateFileW(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
    if (c.error != 0) {
      EXPECT_EQ(file, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), c.disposition == TRUNCATE_EXISTING ? 0u : 6u);
    CloseHandle(file);
    EXPECT_FALSE(fs::exists(root() / "c/DATA"));  // no second entry in another case
  }
}

TEST_F(Files, ReadWritePositionAndSize) {
  const HANDLE file = CreateFileW(u"c:\\data\\Log.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  char buffer[32] = {};
  ASSERT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "hello");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), " world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr)) << "the end of a file is no failure";
  EXPECT_EQ(done, 0u);

  // A negative position fails and leaves the position.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 11u);

  // A read at an OVERLAPPED offset starts there.
  OVERLAPPED at{};
  at.Offset = 6;
  ASSERT_TRUE(ReadFile(file, buffer, 5, &done, &at));
  EXPECT_EQ(std::string(buffer, done), "world");

  // Beyond 4 GiB with a high part; the end of the file follows the position.
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(file, 0x10, &high, FILE_BEGIN), 0x10u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD size_high = 0;
  EXPECT_EQ(GetFileSize(file, &size_high), 0x10u);
  EXPECT_EQ(size_high, 1u);
  LARGE_INTEGER position{};
  LARGE_INTEGER distance{};
  distance.QuadPart = 4;
  ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 4);
  EXPECT_TRUE(FlushFileBuffers(file));
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
  EXPECT_NE(written.dwHighDateTime, 0u);
  ASSERT_TRUE(CloseHandle(file));
  EXPECT_EQ(content(u"C:\\DATA\\log.BIN"), "hell");

  EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr)) << "a closed handle";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, HandlesOnlyDoWhatTheirAccessAllows) {
  put(u"C:\\Data\\x.txt", "data");
  const HANDLE reader = CreateFileW(u"C:\\Data\\x.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  const HANDLE writer = CreateFileW(u"C:\\Data\\x.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD done = 7;
  char byte = 0;
  EXPECT_FALSE(WriteFile(reader, "z", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(ReadFile(writer, &byte, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(reader);
  CloseHandle(writer);
}

TEST_F(Files, AttributesAreKeptPerFile) {
  const HANDLE backup = CreateFileW(u"C:\\Data\\job.bak", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
  ASSERT_NE(backup, INVALID_HANDLE_VALUE);
  CloseHandle(backup);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\job.bak"),
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);

  // Overwriting a hidden file needs the hidden attribute named again.
  EXPECT_EQ(CreateFileW(u"C:\\Data\\job.bak", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // Attributes follow a file when it is renamed.
  ASSERT_TRUE(MoveFileW(u"C:\\Data\\job.bak", u"C:\\Data\\job.old"));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\job.old") & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\job.old", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\job.old"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data"), FILE_ATTRIBUTE_DIRECTORY);

  put(u"C:\\Data\\plain.txt", "12345");
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\plain.txt"), FILE_ATTRIBUTE_ARCHIVE);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(u"C:\\Data\\plain.txt", GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_GT(data.ftLastWriteTime.dwHighDateTime, 0u);

  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\missing.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Missing\\missing.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, ReadOnlyFilesRefuseWritesAndDeletion) {
  put(u"C:\\Data\\ro.txt", "keep");
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\ro.txt", FILE_ATTRIBUTE_READONLY));
  for (const DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS}) {
    EXPECT_EQ(CreateFileW(u"C:\\Data\\ro.txt", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\ro.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  put(u"C:\\Data\\new.txt", "new");
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\new.txt", u"C:\\Data\\ro.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  const HANDLE reader = CreateFileW(u"C:\\Data\\ro.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "reading is allowed";
  CloseHandle(reader);
  EXPECT_EQ(content(u"C:\\Data\\ro.txt"), "keep");
  // Attributes are cleared before a rewrite.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"C:\\Data\\ro.txt"));
}

TEST_F(Files, DeleteCopyAndMove) {
  put(u"C:\\Data\\a.txt", "alpha");
  put(u"C:\\Data\\b.txt", "beta");

  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\none.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileW(u"C:\\Data"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  EXPECT_FALSE(CopyFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // The copy takes the source's attributes; a hidden target is only overwritten by a hidden source.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\a.txt", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CopyFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", FALSE));
  EXPECT_EQ(content(u"C:\\Data\\b.txt"), "alpha");
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\b.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\a.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\b.txt", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(CopyFileW(u"C:\\Data\\a.txt", u"C:\\Data\\c.txt", TRUE));
  EXPECT_EQ(content(u"C:\\Data\\c.txt"), "alpha");
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\none.txt", u"C:\\Data\\d.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_FALSE(MoveFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  put(u"C:\\Data\\a.txt", "newer");
  ASSERT_TRUE(MoveFileExW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(content(u"C:\\Data\\b.txt"), "newer");
  EXPECT_FALSE(exists(u"C:\\Data\\a.txt"));
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\b.txt", u"C:\\Data\\e.txt", MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // A change of case renames the entry itself.
  ASSERT_TRUE(MoveFileW(u"C:\\Data\\b.txt", u"C:\\Data\\B.TXT"));
  EXPECT_TRUE(fs::exists(root() / "c/Data/B.TXT"));
  EXPECT_FALSE(fs::exists(root() / "c/Data/b.txt"));

  // Folders move with their content.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Data\\Sub", nullptr));
  put(u"C:\\Data\\Sub\\f.txt", "f");
  ASSERT_TRUE(MoveFileW(u"C:\\Data\\Sub", u"C:\\Moved"));
  EXPECT_EQ(content(u"C:\\Moved\\f.txt"), "f");
}

TEST_F(Files, Folders) {
  EXPECT_FALSE(CreateDirectoryW(u"C:\\Data", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(u"C:\\No\\Such", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Data\\Inner", nullptr));
  put(u"C:\\Data\\Inner\\f.txt", "f");

  struct {
    const char16_t* path;
    DWORD error;
  } refusals[] = {{u"C:\\Data\\Inner", ERROR_DIR_NOT_EMPTY},
                  {u"C:\\Data\\Inner\\f.txt", ERROR_DIRECTORY},
                  {u"C:\\Data\\Gone", ERROR_FILE_NOT_FOUND},
                  {u"C:\\Gone\\Gone", ERROR_PATH_NOT_FOUND},
                  {u"C:\\", ERROR_ACCESS_DENIED}};
  for (const auto& r : refusals) {
    EXPECT_FALSE(RemoveDirectoryW(r.path));
    EXPECT_EQ(GetLastError(), r.error) << winplat::to_utf8(r.path);
  }
  ASSERT_TRUE(DeleteFileW(u"c:\\data\\inner\\F.TXT"));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\Inner", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Data\\Inner"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\Inner", 0));
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\Data\\Inner"));
}

}  // namespace
