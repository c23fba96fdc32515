#pragma once
// A byte stream over a host descriptor: either end of an anonymous pipe, or a descriptor inherited from the
// parent process. Closing the handle closes the descriptor.

#include "base/stream_object.h"

namespace winplat {

class PipeStream : public StreamObject {
 public:
  explicit PipeStream(int fd) : fd_(fd) {}
  ~PipeStream() override;
  PipeStream(const PipeStream&) = delete;
  PipeStream& operator=(const PipeStream&) = delete;

  int inheritable_fd() const override { return fd_; }
  bool read(void* buffer, DWORD size, DWORD& done) override;
  bool write(const void* data, DWORD size, DWORD& done) override;

 private:
  int fd_;
};

}  // namespace winplat
