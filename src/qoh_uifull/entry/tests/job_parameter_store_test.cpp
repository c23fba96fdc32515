// The job parameter string in the spooler's job record and in the per-job backup file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/files.h"
#include "base/winerror.h"
#include "entry/job_parameter_items.h"
#include "entry/job_parameter_store.h"
#include "entry/tests/job_parameter_reader.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

namespace fs = std::filesystem;

class JobParameterStoreTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
    ASSERT_NE(printer_, nullptr);
    CRegistryOperations(printer_).DefinePrinterInReg();
  }

  DWORD StartJob(const char16_t* datatype) {
    DOC_INFO_1W info{};
    info.pDocName = const_cast<LPWSTR>(u"Drawing 1");
    // The printer is on the print-to-file port: the document names its file.
    info.pOutputFile = const_cast<LPWSTR>(u"C:\\drawing.prn");
    info.pDatatype = const_cast<LPWSTR>(datatype);
    const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(job, 0u) << GetLastError();
    return job;
  }

  std::u16string JobParameters(DWORD job) {
    DWORD needed = 0;
    GetJobW(printer_, job, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    EXPECT_TRUE(GetJobW(printer_, job, 2, block.data(), needed, &needed));
    const auto* info = reinterpret_cast<const JOB_INFO_2W*>(block.data());
    return info->pParameters ? std::u16string(info->pParameters) : std::u16string();
  }

  fs::path BackupHostPath(DWORD job) {
    const auto path = JobBackupPath(printer_, job);
    EXPECT_TRUE(path.has_value());
    const auto host = winplat::map_path(path.value_or(u""));
    EXPECT_TRUE(host.has_value());
    return host.value_or(fs::path());
  }

  void WriteBytes(const fs::path& file, std::size_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(bytes, 'b');
  }

  HANDLE printer_ = nullptr;
};

TEST_F(JobParameterStoreTest, StoredInTheJobRaisedByOne) {
  const DWORD job = StartJob(u"RAW");
  std::u16string text;
  AppendTaggedItem(text, u'A', u"Ann <Lee> & Co");
  AppendTaggedIntItem(text, u'2', 1);
  StoreJobParameters(text, printer_, job);
  const std::u16string stored = JobParameters(job);
  EXPECT_EQ(stored, RaiseParameterString(text));
  const std::u16string read = job_parameter_test::ReadStored(stored);
  EXPECT_EQ(job_parameter_test::ReadValue(read, u'A'), u"Ann <Lee> & Co");
  EXPECT_FALSE(fs::exists(BackupHostPath(job)));
  EndDocPrinter(printer_);
}

TEST_F(JobParameterStoreTest, EmptyTextIsNotStored) {
  const DWORD job = StartJob(u"RAW");
  StoreJobParameters(u"", printer_, job);
  EXPECT_EQ(JobParameters(job), u"");
  EndDocPrinter(printer_);
}

TEST_F(JobParameterStoreTest, BackupPathNamesTheAccountingKeyAndTheJob) {
  WCHAR key[100] = {};
  ASSERT_TRUE(CRegistryOperations(printer_).GetAccountingKeyName(key));
  WCHAR windows[300] = {};
  ASSERT_GT(GetSystemWindowsDirectoryW(windows, 300), 0u);
  EXPECT_EQ(JobBackupPath(printer_, 4000000000u), std::u16string(windows) + u"\\TEMP\\" + key + u"-4000000000");
}

TEST_F(JobParameterStoreTest, BackupIsNewHiddenAndForItsOwnerOnly) {
  const fs::path file = BackupHostPath(17);
  WriteBytes(file, 3);  // a stale file of the same name
  ::chmod(file.c_str(), 0666);
  ASSERT_EQ(WriteJobBackupFile(printer_, 17, u"=B?"), 1);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(fs::file_size(file), 6u);
  const DWORD attributes = GetFileAttributesW(JobBackupPath(printer_, 17)->c_str());
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_TEMPORARY);
}

TEST_F(JobParameterStoreTest, BackupHeldOpenByAnotherIsNotWritten) {
  const std::u16string path = *JobBackupPath(printer_, 18);
  WriteBytes(BackupHostPath(18), 4);
  const HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteJobBackupFile(printer_, 18, u"=B?"), 0);
  CloseHandle(holder);
  EXPECT_EQ(fs::file_size(BackupHostPath(18)), 4u);
}

TEST_F(JobParameterStoreTest, ReadAndDestroySizesReadsAndDeletes) {
  const std::u16string stored = RaiseParameterString(std::u16string(100, u'x'));  // 200 bytes
  ASSERT_EQ(WriteJobBackupFile(printer_, 21, stored), 1);
  DWORD size = 0;
  ASSERT_TRUE(ReadAndDestroyAccountingInformationByJobId(printer_, 21, nullptr, &size));
  EXPECT_EQ(size, 210u);
  EXPECT_TRUE(fs::exists(BackupHostPath(21)));
  std::vector<char16_t> buffer(size / 2, u'#');
  ASSERT_TRUE(ReadAndDestroyAccountingInformationByJobId(printer_, 21, buffer.data(), &size));
  EXPECT_EQ(std::u16string(buffer.data()), stored);
  EXPECT_FALSE(fs::exists(BackupHostPath(21)));
  size = 99;
  EXPECT_FALSE(ReadAndDestroyAccountingInformationByJobId(printer_, 21, nullptr, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(JobParameterStoreTest, ReadChecksTheBufferSize) {
  const struct {
    std::size_t bytes;
    DWORD given;
    bool read;
  } cases[] = {
      {200, 201, false}, {200, 202, true}, {201, 203, false}, {201, 204, true}, {0, 1, false}, {0, 2, true},
  };
  for (const auto& c : cases) {
    WriteBytes(BackupHostPath(30), c.bytes);
    std::vector<char16_t> buffer(c.given / 2 + 1, u'#');
    DWORD size = c.given;
    SetLastError(0);
    EXPECT_EQ(ReadAndDestroyAccountingInformationByJobId(printer_, 30, buffer.data(), &size), c.read ? TRUE : FALSE)
        << c.bytes << " " << c.given;
    if (c.read) {
      EXPECT_EQ(buffer[(c.bytes + 1) / 2], u'\0') << c.bytes;
      EXPECT_FALSE(fs::exists(BackupHostPath(30)));
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
      EXPECT_EQ(size, c.bytes + kBackupSizeSlack);
      EXPECT_EQ(buffer[c.given / 2], u'#') << "nothing written past the buffer";
      EXPECT_TRUE(fs::exists(BackupHostPath(30)));
    }
  }
}

TEST_F(JobParameterStoreTest, NoKeyNameNoBackup) {
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(kAccountingKeyValue)), ERROR_SUCCESS);
  EXPECT_FALSE(JobBackupPath(printer_, 5).has_value());
  EXPECT_EQ(WriteJobBackupFile(printer_, 5, u"x"), 0);
  DWORD size = 7;
  EXPECT_FALSE(ReadAndDestroyAccountingInformationByJobId(printer_, 5, nullptr, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(JobParameterStoreTest, KeyNameThatLeavesTheTemporaryFolderNamesNoBackup) {
  for (const std::u16string name : {u"..\\..\\Users\\Public\\x", u"../x", u"C:x"}) {
    SCOPED_TRACE(winplat::to_utf8(name));
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(kAccountingKeyValue), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(name.c_str())),
                              static_cast<DWORD>((name.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(JobBackupPath(printer_, 5).has_value());
    EXPECT_EQ(WriteJobBackupFile(printer_, 5, u"x"), 0);
    DWORD size = 7;
    EXPECT_FALSE(ReadAndDestroyAccountingInformationByJobId(printer_, 5, nullptr, &size));
  }
}

}  // namespace
