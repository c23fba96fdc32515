// The job hand-off block as the creator writes it, its creation attempts and the creator's handle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/mapping.h"
#include "entry/job_handoff_mapping.h"
#include "entry/job_handoff_parse.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr char16_t kName[] = u"Local\\{6A1F2C3D-0000-4000-8000-00000000AB12}";

class JobMappingTest : public winplat::testing::MachineRootTest {
 protected:
  // The block's 4096 bytes, read through a handle of its own.
  static std::vector<char> BlockBytes(const char16_t* name) {
    const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
    EXPECT_NE(mapping, nullptr);
    if (!mapping) return {};
    const auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kJobMappingBytes));
    std::vector<char> bytes(view, view + kJobMappingBytes);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return bytes;
  }

  static std::vector<char> Expected(const std::u16string& lines) {
    std::vector<char> bytes(kJobMappingBytes, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bytes[2 * i] = static_cast<char>(lines[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(lines[i] >> 8);
    }
    return bytes;
  }

  static std::u16string HandleText(HANDLE handle) {
    return UnsignedDecimalText(reinterpret_cast<std::uintptr_t>(handle));
  }
};

TEST_F(JobMappingTest, ExactBytesOfADocumentsBlock) {
  const HANDLE mapping = CreateJobMapping(kName, nullptr, u"Plan \u00e9 1", 0);
  ASSERT_NE(mapping, INVALID_HANDLE_VALUE);
  const std::u16string lines =
      u"DocumentName=Plan \u00e9 1\nFileMappingHandle=" + HandleText(mapping) + u"\nNumJob=0\nSTARTDOC\n";
  EXPECT_EQ(BlockBytes(kName), Expected(lines));
  CloseHandle(mapping);
}

TEST_F(JobMappingTest, ExactBytesOfAPrintToFileBlock) {
  const HANDLE mapping = CreateJobMapping(kName, nullptr, nullptr, 1);
  ASSERT_NE(mapping, INVALID_HANDLE_VALUE);
  const std::u16string lines = u"FileMappingHandle=" + HandleText(mapping) + u"\nPrintToFile=TRUE\nSTARTDOC\n";
  EXPECT_EQ(BlockBytes(kName), Expected(lines));
  CloseHandle(mapping);
}

TEST_F(JobMappingTest, TheDocumentNameKeepsItsLimit) {
  const std::u16string name(400, u'n');
  const std::u16string lines = JobMappingLines(name.c_str(), reinterpret_cast<HANDLE>(std::uintptr_t{44}), 0);
  EXPECT_EQ(lines, u"DocumentName=" + name.substr(0, kJobDocumentNameMax) + u"\nFileMappingHandle=44\nNumJob=0\nSTARTDOC\n");
}

TEST_F(JobMappingTest, ABlockInUseIsNotTakenOver) {
  const HANDLE other = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kJobMappingBytes, kName);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(CreateJobMapping(kName, nullptr, u"Plan", 0), INVALID_HANDLE_VALUE);
  const std::vector<char> bytes = BlockBytes(kName);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == 0; }));
  CloseHandle(other);
  // Once the other document let go of it, the name is free again.
  const HANDLE mapping = CreateJobMapping(kName, nullptr, u"Plan", 0);
  EXPECT_NE(mapping, INVALID_HANDLE_VALUE);
  CloseHandle(mapping);
}

TEST_F(JobMappingTest, TheCreatorsHandleIsFoundThroughItsBlock) {
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE mapping = CreateJobMapping(kName, &attributes, u"Plan", 0);
  ASSERT_NE(mapping, INVALID_HANDLE_VALUE);
  DWORD flags = 0;
  ASSERT_TRUE(GetHandleInformation(mapping, &flags));
  EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  {
    const OpenedJobMapping opened(kName);
    EXPECT_EQ(FindCreatorHandle(opened), mapping);
  }
  EXPECT_FALSE(FindCreatorHandle(OpenedJobMapping(u"Local\\another")));

  ReleaseCreatorHandle(kName);
  EXPECT_FALSE(GetHandleInformation(mapping, &flags));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, kName), nullptr);
  ReleaseCreatorHandle(kName);  // nothing left to release
}

// A block that names a handle this process does not hold on it is no block of ours: the line may come from
// another process, or name a handle since closed or given to another object, or the reader's own handle.
TEST_F(JobMappingTest, ABlockNamingAnotherHandleHasNoCreatorHere) {
  const HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE block = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kJobMappingBytes, kName);
  ASSERT_NE(block, nullptr);
  const OpenedJobMapping opened(kName);
  ASSERT_NE(opened.view(), nullptr);
  for (const HANDLE named : {other, opened.handle(), reinterpret_cast<HANDLE>(std::uintptr_t{4000}), HANDLE{}}) {
    const std::u16string lines = u"FileMappingHandle=" + HandleText(named) + u"\nNumJob=1\n";
    std::memset(const_cast<void*>(opened.view()), 0, kJobMappingBytes);
    std::memcpy(const_cast<void*>(opened.view()), lines.data(), lines.size() * sizeof(char16_t));
    EXPECT_FALSE(FindCreatorHandle(opened)) << winplat::to_utf8(lines);
  }
  CloseHandle(other);
  CloseHandle(block);
}

TEST_F(JobMappingTest, OpenedBlockReadsWhatWasWritten) {
  const HANDLE mapping = CreateJobMapping(kName, nullptr, u"Plan", 0);
  ASSERT_NE(mapping, INVALID_HANDLE_VALUE);
  {
    const OpenedJobMapping opened(kName);
    ASSERT_NE(opened.view(), nullptr);
    EXPECT_EQ(ReadMappingHandle(JobMappingText(opened.view())), reinterpret_cast<std::uintptr_t>(mapping));
  }
  CloseHandle(mapping);
  const OpenedJobMapping gone(kName);
  EXPECT_EQ(gone.view(), nullptr);
}

}  // namespace
