#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "base/process.h"

namespace {

TEST(ProcessPipe, BytesPassAndTheEndsReportBrokenPipes) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  DWORD flags = 1;
  GetHandleInformation(read_end, &flags);
  EXPECT_EQ(flags, 0u);
  const std::u16string text = u"status: ready";
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(write_end, text.data(), static_cast<DWORD>(text.size() * 2), &done, nullptr));
  EXPECT_EQ(done, text.size() * 2);
  CloseHandle(write_end);

  char16_t buffer[130] = {};
  ASSERT_TRUE(ReadFile(read_end, buffer, 260, &done, nullptr));
  EXPECT_EQ(std::u16string(buffer, done / 2), text);
  EXPECT_FALSE(ReadFile(read_end, buffer, 260, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  EXPECT_EQ(done, 0u);
  CloseHandle(read_end);

  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  CloseHandle(read_end);
  EXPECT_FALSE(WriteFile(write_end, "x", 1, &done, nullptr));  // no reader left, and no signal raised
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA));
  CloseHandle(write_end);
  EXPECT_FALSE(CreatePipe(nullptr, &write_end, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
