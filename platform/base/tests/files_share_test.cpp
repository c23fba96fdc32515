#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/files.h"
#include "base/winplat.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr const char16_t* kPath = u"C:\\Shared\\data.bin";
constexpr const char* kPathUtf8 = "C:\\Shared\\data.bin";
constexpr DWORD kAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FileSharing : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Shared", nullptr));
    std::ofstream(*winplat::map_path(kPath)) << "content";
  }

  static HANDLE open(DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
    return CreateFileW(kPath, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

struct ShareCase {
  const char* label;
  DWORD first_access;
  DWORD first_share;
  DWORD second_access;
  DWORD second_share;
  bool second_opens;
};

TEST_F(FileSharing, SecondOpensMustFitTheFirst) {
  const DWORD r = GENERIC_READ;
  const DWORD w = GENERIC_WRITE;
  const ShareCase cases[] = {
      {"readers sharing reads", r, FILE_SHARE_READ, r, FILE_SHARE_READ, true},
      {"writer refused by a reader sharing reads only", r, FILE_SHARE_READ, w, kAll, false},
      {"writer beside a reader sharing writes", r, FILE_SHARE_READ | FILE_SHARE_WRITE, w, kAll, true},
      {"reader refusing writes beside a writer", w, kAll, r, FILE_SHARE_READ, false},
      {"exclusive first open", r, 0, r, kAll, false},
      {"exclusive second open", r, kAll, r, 0, false},
      {"attribute-only opens never conflict", FILE_READ_ATTRIBUTES, 0, r, 0, true},
      {"delete access shared", r, kAll, r | DELETE, kAll, true},
      {"delete access not shared", r, FILE_SHARE_READ | FILE_SHARE_WRITE, DELETE, kAll, false},
      {"read and write share modes both needed", r | w, FILE_SHARE_READ, r, FILE_SHARE_READ, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const HANDLE first = open(c.first_access, c.first_share);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    const HANDLE second = open(c.second_access, c.second_share);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.second_opens);
    if (second == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
      CloseHandle(second);
    }
    ASSERT_TRUE(CloseHandle(first));
  }
}

// Every pair of data accesses and share modes: a second open fits when each open shares all the other does.
TEST_F(FileSharing, EveryPairOfOpensFollowsTheSharingRule) {
  const DWORD kinds[] = {GENERIC_READ, GENERIC_WRITE, DELETE};
  const DWORD shares[] = {FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_DELETE};
  auto shares_all = [&](DWORD access, DWORD share) {
    for (int k = 0; k < 3; ++k) {
      if ((access & kinds[k]) && !(share & shares[k])) return false;
    }
    return true;
  };
  auto access_of = [&](unsigned bits) {
    DWORD access = 0;
    for (int k = 0; k < 3; ++k) {
      if (bits & (1u << k)) access |= kinds[k];
    }
    return access;
  };
  for (unsigned first_bits = 1; first_bits < 8; ++first_bits) {
    for (DWORD first_share = 0; first_share <= kAll; ++first_share) {
      const HANDLE first = open(access_of(first_bits), first_share);
      ASSERT_NE(first, INVALID_HANDLE_VALUE);
      for (unsigned second_bits = 1; second_bits < 8; ++second_bits) {
        for (DWORD second_share = 0; second_share <= kAll; ++second_share) {
          const DWORD second_access = access_of(second_bits);
          const bool fits = shares_all(access_of(first_bits), second_share) && shares_all(second_access, first_share);
          const HANDLE second = open(second_access, second_share);
          EXPECT_EQ(second != INVALID_HANDLE_VALUE, fits)
              << "first " << first_bits << "/" << first_share << ", second " << second_bits << "/" << second_share;
          if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
          } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
          }
        }
      }
      ASSERT_TRUE(CloseHandle(first));
    }
  }
}

TEST_F(FileSharing, CreateAlwaysDoesNotTruncateAFileItMayNotOpen) {
  const HANDLE holder = open(GENERIC_READ, FILE_SHARE_READ);
  EXPECT_EQ(open(GENERIC_WRITE, kAll, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  char buffer[16];
  DWORD done = 0;
  ASSERT_TRUE(ReadFile(holder, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "content");
  CloseHandle(holder);
}

TEST_F(FileSharing, FilesOpenWithoutDeleteSharingCannotBeDeletedRenamedOrReplaced) {
  const HANDLE holder = open(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileW(kPath));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileW(kPath, u"C:\\Shared\\renamed.bin"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  std::ofstream(*winplat::map_path(u"C:\\Shared\\other.bin")) << "other";
  EXPECT_FALSE(MoveFileExW(u"C:\\Shared\\other.bin", kPath, MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(CopyFileW(u"C:\\Shared\\other.bin", kPath, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_NE(GetFileAttributesW(kPath), INVALID_FILE_ATTRIBUTES);

  ASSERT_TRUE(CloseHandle(holder));
  EXPECT_TRUE(DeleteFileW(kPath)) << "closing the handle released the file";
}

TEST_F(FileSharing, DeleteSharingLetsTheFileGoWhileOpen) {
  const HANDLE holder = open(GENERIC_READ, kAll);
  ASSERT_TRUE(DeleteFileW(kPath));
  EXPECT_EQ(GetFileAttributesW(kPath), INVALID_FILE_ATTRIBUTES);
  char buffer[16];
  DWORD done = 0;
  EXPECT_TRUE(ReadFile(holder, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "content");
  CloseHandle(holder);
}

TEST_F(FileSharing, OpensOfAnotherProcessCount) {
  winplat::testing::SpawnedPeer peer("files_peer_hold",
                                     {kPathUtf8, std::to_string(GENERIC_READ), std::to_string(FILE_SHARE_READ), "3"});
  ASSERT_EQ(peer.read_line(), "opened");

  EXPECT_EQ(open(GENERIC_WRITE, kAll), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(DeleteFileW(kPath));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  const HANDLE reader = open(GENERIC_READ, FILE_SHARE_READ);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "a reader sharing reads fits";
  CloseHandle(reader);

  peer.write_line("close");
  ASSERT_EQ(peer.read_line(), "closed");
  ASSERT_EQ(peer.wait(), 0);
  const HANDLE writer = open(GENERIC_WRITE, 0);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  CloseHandle(writer);
}

TEST_F(FileSharing, AnotherProcessIsRefusedWhileThisOneHoldsTheFile) {
  const HANDLE holder = open(GENERIC_READ | GENERIC_WRITE, 0);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  {
    winplat::testing::SpawnedPeer peer("files_peer_hold",
                                       {kPathUtf8, std::to_string(GENERIC_READ), std::to_string(kAll), "3"});
    EXPECT_EQ(peer.read_line(), "error 32");
    EXPECT_EQ(peer.wait(), 1);
  }
  CloseHandle(holder);
  winplat::testing::SpawnedPeer peer("files_peer_hold",
                                     {kPathUtf8, std::to_string(GENERIC_READ), std::to_string(kAll), "3"});
  EXPECT_EQ(peer.read_line(), "opened");
  peer.write_line("close");
  EXPECT_EQ(peer.wait(), 0);
}

}  // namespace
