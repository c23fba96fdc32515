// Anonymous pipes over host pipes. Reading an empty pipe whose writers are all gone fails with
// ERROR_BROKEN_PIPE; writing to a pipe without readers fails with ERROR_NO_DATA and raises no signal.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "base/process.h"
#include "base/process_pipe.h"
#include "base/winerror.h"

namespace winplat {
namespace {

DWORD error_of(int error) {
  switch (error) {
    case EPIPE: return ERROR_NO_DATA;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EAGAIN: return ERROR_NO_DATA;
    default: return ERROR_GEN_FAILURE;
  }
}

// Writes with SIGPIPE held back for this thread and any it raised discarded, so that a closed pipe is an
// error code rather than the end of the process.
ssize_t write_quietly(int fd, const void* data, std::size_t size) {
  sigset_t pipe_signal;
  sigset_t previous;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t n;
  do {
    n = ::write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  const int error = errno;
  if (n < 0 && error == EPIPE && !already_pending) {
    const timespec none{};
    sigtimedwait(&pipe_signal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return n;
}

}  // namespace

PipeStream::~PipeStream() { close(fd_); }

bool PipeStream::read(void* buffer, DWORD size, DWORD& done) {
  done = 0;
  if (size == 0) return true;
  ssize_t n;
  do {
    n = ::read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastError(error_of(errno));
    return false;
  }
  if (n == 0) {
    SetLastError(ERROR_BROKEN_PIPE);
    return false;
  }
  done = static_cast<DWORD>(n);
  return true;
}

bool PipeStream::write(const void* data, DWORD size, DWORD& done) {
  done = 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (done < size) {
    const ssize_t n = write_quietly(fd_, bytes + done, size - done);
    if (n < 0) {
      SetLastError(error_of(errno));
      return false;
    }
    done += static_cast<DWORD>(n);
  }
  return true;
}

}  // namespace winplat

WINBASEAPI BOOL WINAPI CreatePipe(PHANDLE read_pipe, PHANDLE write_pipe, LPSECURITY_ATTRIBUTES attributes, DWORD) {
  if (!read_pipe || !write_pipe) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return FALSE;
  }
  const bool inheritable = attributes && attributes->bInheritHandle;
  *read_pipe = winplat::insert_handle(std::make_shared<winplat::PipeStream>(fds[0]), inheritable);
  *write_pipe = winplat::insert_handle(std::make_shared<winplat::PipeStream>(fds[1]), inheritable);
  return TRUE;
}
