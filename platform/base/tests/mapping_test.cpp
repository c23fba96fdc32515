// File mappings: page-file and file-backed, views with offsets, names, access, inheritance by a child.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "base/mapping.h"
#include "process_test_support.h"

using namespace kernel_tests;

namespace {

class Mapping : public winplat::testing::MachineRootTest {};

TEST_F(Mapping, NamedMappingSharesItsBytesAcrossViewsAndHandles) {
  HANDLE created = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                      u"Local\\{0E4F6C2A-1B3D-4C5E-8F70-91A2B3C4D5E6}");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE again = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                    u"Local\\{0E4F6C2A-1B3D-4C5E-8F70-91A2B3C4D5E6}");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenFileMappingW(FILE_MAP_WRITE, FALSE, u"Local\\{0E4F6C2A-1B3D-4C5E-8F70-91A2B3C4D5E6}");
  ASSERT_NE(opened, nullptr);

  auto* writer = static_cast<char*>(MapViewOfFile(created, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  auto* reader = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 4096));
  ASSERT_TRUE(writer && reader);
  EXPECT_EQ(std::memcmp(reader, std::string(4096, '\0').data(), 4096), 0) << "a new mapping is zero";
  std::strcpy(writer + 10, "shared");
  EXPECT_STREQ(reader + 10, "shared");
  EXPECT_TRUE(FlushViewOfFile(writer + 10, 6));

  // A view keeps the mapping after every handle is closed.
  for (HANDLE h : {created, again, opened}) CloseHandle(h);
  EXPECT_STREQ(reader + 10, "shared");
  EXPECT_TRUE(UnmapViewOfFile(writer));
  EXPECT_TRUE(UnmapViewOfFile(reader));
  EXPECT_FALSE(UnmapViewOfFile(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"Local\\{0E4F6C2A-1B3D-4C5E-8F70-91A2B3C4D5E6}"), nullptr);
}

TEST_F(Mapping, ViewsTakeAnOffsetAndASize) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 3 * 65536, nullptr);
  auto* whole = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  whole[65536] = 0xAB;
  whole[2 * 65536 + 5] = 0xCD;
  auto* second = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 100));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second[0], 0xAB);
  auto* tail = static_cast<unsigned char*>(MapViewOfFileEx(mapping, FILE_MAP_READ, 0, 2 * 65536, 0, nullptr));
  EXPECT_EQ(tail[5], 0xCD);

  struct Bad {
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  } bad[] = {{4096, 10, ERROR_MAPPED_ALIGNMENT}, {3 * 65536, 0, ERROR_ACCESS_DENIED},
             {2 * 65536, 65537, ERROR_ACCESS_DENIED}};
  for (const auto& b : bad) {
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, b.offset, b.bytes), nullptr);
    EXPECT_EQ(GetLastError(), b.error) << b.offset;
  }
  for (void* view : {static_cast<void*>(whole), static_cast<void*>(second), static_cast<void*>(tail)}) {
    EXPECT_TRUE(UnmapViewOfFile(view));
  }
  CloseHandle(mapping);
}

TEST_F(Mapping, ReadOnlyMappingRefusesWriteViewsAndBadArgumentsFail) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 4096, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(view, nullptr);
  UnmapViewOfFile(view);
  EXPECT_EQ(WaitForSingleObject(mapping, 0), WAIT_FAILED) << "a mapping is nothing to wait for";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(mapping);

  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, 0x1234, 0, 4096, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(MapViewOfFile(event, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

TEST_F(Mapping, FileBackedMappingSeesAndChangesTheFile) {
  winplat::machine_root();
  std::ofstream(root() / "c/data.bin") << "0123456789";
  HANDLE file = CreateFileW(u"C:\\DATA.BIN", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, u"file-map");
  ASSERT_NE(mapping, nullptr);
  HANDLE opened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"file-map");
  auto* view = static_cast<char*>(MapViewOfFile(opened, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 10), "0123456789");
  view[0] = 'X';
  EXPECT_TRUE(FlushViewOfFile(view, 0));
  UnmapViewOfFile(view);
  for (HANDLE h : {opened, mapping, file}) CloseHandle(h);
  std::ifstream in(root() / "c/data.bin");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "X123456789");
}

TEST_F(Mapping, InheritedMappingHandleWorksInTheChild) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE, 0, 4096, nullptr);
  DWORD flags = 0;
  ASSERT_TRUE(GetHandleInformation(mapping, &flags));
  EXPECT_EQ(flags, HANDLE_FLAG_INHERIT);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  std::strcpy(view, "from the parent");
  HANDLE mutex = CreateMutexW(nullptr, TRUE, u"inherit-mutex");
  HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, u"inherit-ready");
  std::strcpy(view + 100, "released");
  ReleaseMutex(mutex);
  // The child opens by name what it was given by value: the peer's "share" checks the bytes.
  PROCESS_INFORMATION child = start_peer(u"share-inherited " + handle_text(mapping) + u" inherit-mutex inherit-ready",
                                         {.inherit_handles = TRUE});
  EXPECT_EQ(finish(child), 0u);
  EXPECT_STREQ(view + 200, "from the child");
  UnmapViewOfFile(view);
  for (HANDLE h : {mapping, mutex, ready}) CloseHandle(h);
}

}  // namespace
