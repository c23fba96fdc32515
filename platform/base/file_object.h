#pragma once
// An open file: the kernel object behind a CreateFileW handle.

#include <filesystem>
#include <memory>

#include "base/stream_object.h"

namespace winplat {

class WINPLAT_VISIBLE FileObject final : public StreamObject {
 public:
  // Takes over `fd`, which carries the open's share records; closing the last copy drops them.
  FileObject(int fd, bool can_read, bool can_write);
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  // From the current position, which they move, as ReadFile and WriteFile do.
  bool read(void* buffer, DWORD size, DWORD& done) override;
  bool write(const void* data, DWORD size, DWORD& done) override;
  int inheritable_fd() const override { return fd_; }

  int fd() const { return fd_; }
  bool can_read() const { return can_read_; }
  bool can_write() const { return can_write_; }

 private:
  int fd_;
  bool can_read_;
  bool can_write_;
};

namespace files {

struct OpenRequest {
  DWORD access = 0;
  DWORD share = 0;
  DWORD disposition = 0;
  DWORD flags_and_attributes = 0;
  bool owner_only = false;  // a new file gets access for its owner alone
};

struct Opened {
  std::shared_ptr<FileObject> file;  // null on failure
  DWORD error = 0;                   // the failure's Win32 error
  bool existed = false;              // the file was there before
};

// Opens or creates a file by CreateFileW's rules: dispositions, read-only and hidden files, share modes.
Opened open_file(const std::filesystem::path& host, const OpenRequest& request);

}  // namespace files
}  // namespace winplat
