// Files in use: a module loaded in any process of the machine root holds its file open, sharing only
// reads, while its reference count is above zero; an open for delete access without sharing then fails, as
// the installer's in-use test expects, and the probe changes nothing of the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/files.h"
#include "base/modules.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "module_test_support.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char16_t* kModule = u"C:\\Drivers\\fixturea.dll";
constexpr const char16_t* kData = u"C:\\Drivers\\settings.dat";

class FilesInUse : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Drivers", nullptr));
    fs::copy_file(module_test::fixture_file("fixturea.dll"), *winplat::map_path(kModule));
    std::ofstream(*winplat::map_path(kData)) << "settings";
  }

  // Opens for delete access sharing nothing and closes at once: the in-use probe.
  static DWORD probe(const char16_t* path) {
    const HANDLE file = CreateFileW(path, DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
  }

  struct Snapshot {
    std::string bytes;
    fs::file_time_type written;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot snapshot(const char16_t* path) {
    const fs::path host = *winplat::map_path(path);
    std::ostringstream bytes;
    bytes << std::ifstream(host, std::ios::binary).rdbuf();
    return {bytes.str(), fs::last_write_time(host)};
  }
};

TEST_F(FilesInUse, ALoadedModuleRefusesWritingAndDeletingUntilItsLastReferenceGoes) {
  const HMODULE first = LoadLibraryW(kModule);
  ASSERT_NE(first, nullptr);
  const HMODULE second = LoadLibraryW(kModule);
  ASSERT_EQ(second, first);

  struct Open {
    const char* what;
    DWORD access;
    DWORD share;
    bool opens;
  };
  const Open opens[] = {
      {"delete, sharing nothing", DELETE, 0, false},
      {"write, sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false},
      {"read, sharing reads", GENERIC_READ, FILE_SHARE_READ, true},
      {"read, sharing nothing", GENERIC_READ, 0, false},
      {"attributes only", FILE_READ_ATTRIBUTES, 0, true},
  };
  for (const Open& o : opens) {
    SCOPED_TRACE(o.what);
    const HANDLE file = CreateFileW(kModule, o.access, o.share, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, o.opens);
    if (file == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    else CloseHandle(file);
  }
  EXPECT_FALSE(DeleteFileW(kModule));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  ASSERT_TRUE(FreeLibrary(second));
  EXPECT_EQ(probe(kModule), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << "one reference is left";
  ASSERT_TRUE(FreeLibrary(first));
  EXPECT_EQ(probe(kModule), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(DeleteFileW(kModule));
}

TEST_F(FilesInUse, WhatAnotherProcessHoldsIsInUseAndTheProbeChangesNothing) {
  struct Case {
    const char* what;
    const char16_t* path;
    const char* peer;       // the second process, or none
    std::vector<std::string> arguments;
    const char* release;    // the line that makes the peer let go
    DWORD while_held;
  };
  const Case cases[] = {
      {"a module loaded there", kModule, "module_peer_hold", {"C:\\Drivers\\fixturea.dll"}, "free",
       ERROR_SHARING_VIOLATION},
      {"a file held without delete sharing", kData, "files_peer_hold",
       {"C:\\Drivers\\settings.dat", "0x80000000", "0x3", "3"}, "close", ERROR_SHARING_VIOLATION},
      {"a file held open sharing everything", kData, "files_peer_hold",
       {"C:\\Drivers\\settings.dat", "0x80000000", "0x7", "3"}, "close", ERROR_SHARING_VIOLATION},
      {"a free file", kData, nullptr, {}, nullptr, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = snapshot(c.path);
    std::unique_ptr<winplat::testing::SpawnedPeer> peer;
    if (c.peer) {
      peer = std::make_unique<winplat::testing::SpawnedPeer>(c.peer, c.arguments);
      const auto line = peer->read_line();
      ASSERT_TRUE(line == "loaded" || line == "opened") << line.value_or("(nothing)");
    }
    EXPECT_EQ(probe(c.path), c.while_held);
    EXPECT_EQ(probe(c.path), c.while_held) << "the probe left nothing open";
    if (peer) {
      peer->write_line(c.release);
      const auto line = peer->read_line();
      ASSERT_TRUE(line == "freed" || line == "closed") << line.value_or("(nothing)");
      EXPECT_EQ(probe(c.path), static_cast<DWORD>(ERROR_SUCCESS)) << "let go";
    }
    EXPECT_TRUE(snapshot(c.path) == before) << "bytes and time unchanged";
  }
}

TEST_F(FilesInUse, TheFreeSpaceSeamAnswersForEveryFolderOfTheRoot) {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER free{};
  winplat::seams::set_free_disk_space(4096);
  for (const char16_t* folder : {u"C:\\", u"C:\\Drivers", u"C:\\Drivers\\"}) {
    ASSERT_TRUE(GetDiskFreeSpaceExW(folder, &available, &total, &free));
    EXPECT_EQ(available.QuadPart, 4096u);
    EXPECT_EQ(free.QuadPart, 4096u);
    EXPECT_GE(total.QuadPart, 4096u);
  }
  EXPECT_FALSE(GetDiskFreeSpaceExW(u"C:\\Missing\\Deeper\\", &available, nullptr, nullptr)) << "still fails";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  winplat::seams::set_free_disk_space(std::nullopt);
  ASSERT_TRUE(GetDiskFreeSpaceExW(u"C:\\", &available, nullptr, &free));
  EXPECT_NE(available.QuadPart, 4096u) << "the volume's own space again";
}

}  // namespace
