#include "spooler/job_delivery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_paths.h"
#include "base/files.h"
#include "base/process_identity.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/port_store.h"
#include "spooler/spooler.h"
#include "spooler/spooler_seams.h"
#include "spooler/store_paths.h"
#include "spooler/winspool.h"

namespace fs = std::filesystem;

namespace winplat::spooler {
namespace {

constexpr std::u16string_view kPrintToFilePort = u"FILE:";
constexpr DWORD kCopyChunk = 1u << 20;

// A port name as a file name: the bytes of its UTF-8 form, those a file name cannot hold or would hide
// behind written as "%XX".
std::string port_file_name(std::u16string_view port) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = to_utf8(port);
  std::string name;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const bool escaped = byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\' || byte == '%' ||
                         (i == 0 && byte == '.');
    if (!escaped) {
      name += static_cast<char>(byte);
      continue;
    }
    name += '%';
    name += kHex[byte >> 4];
    name += kHex[byte & 0xF];
  }
  return name;
}

// Writes the spool file to the output file as Windows' local port does: created anew, or truncated, with
// other readers allowed and nobody else writing.
DWORD write_output_file(const fs::path& spool, const std::u16string& output) {
  const int in = ::open(spool.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return files::error_from_errno(errno, spool);
  const HANDLE out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    ::close(in);
    return error;
  }
  std::vector<BYTE> chunk(kCopyChunk);
  DWORD result = ERROR_SUCCESS;
  for (;;) {
    const ssize_t got = ::read(in, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) result = files::error_from_errno(errno, spool);
    if (got <= 0) break;
    DWORD written = 0;
    if (!WriteFile(out, chunk.data(), static_cast<DWORD>(got), &written, nullptr)) {
      result = GetLastError();
      break;
    }
    if (written != static_cast<DWORD>(got)) {
      result = ERROR_WRITE_FAULT;
      break;
    }
  }
  ::close(in);
  if (!CloseHandle(out) && result == ERROR_SUCCESS) result = GetLastError();
  return result;
}

// Replaces the port's file with the spool file in one step, so that a reader finds one whole job: a second
// name for the spool file where the file system allows it (the spool file is never written again), else a
// copy.
DWORD replace_port_file(const fs::path& spool, std::u16string_view port) {
  const fs::path target = port_file_path(port);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return files::error_from_errno(ec.value(), target.parent_path());
  // A name of this thread's own, so that jobs ending at once on one port never share it.
  const fs::path staged = target.parent_path() / ("." + target.filename().string() + "." +
                                                  std::to_string(identity::own_pid()) + "." +
                                                  std::to_string(identity::own_tid()) + ".tmp");
  fs::remove(staged, ec);
  if (::link(spool.c_str(), staged.c_str()) != 0) {
    if (errno != EXDEV && errno != EPERM && errno != EMLINK) return files::error_from_errno(errno, spool);
    fs::copy_file(spool, staged, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      fs::remove(staged, ec);
      return files::error_from_errno(ec.value(), staged);
    }
  }
  fs::rename(staged, target, ec);
  if (!ec) return ERROR_SUCCESS;
  const DWORD error = files::error_from_errno(ec.value(), target);
  fs::remove(staged, ec);
  return error;
}

}  // namespace

bool is_print_to_file_port(std::u16string_view port) { return equal_ignoring_case(port, kPrintToFilePort); }

DWORD deliver_job(const JobRecord& job, std::u16string_view port) {
  note_job_delivery(job.printer);
  const fs::path spool = spool_file_path(job.id);
  if (job.output_file) {
    const DWORD caller_error = GetLastError();
    const DWORD result = write_output_file(spool, *job.output_file);
    SetLastError(caller_error);
    return result;
  }
  if (is_print_to_file_port(port)) return ERROR_CANCELLED;
  return replace_port_file(spool, port);
}

std::u16string printer_port(std::u16string_view printer) {
  std::u16string name(printer);
  HANDLE opened = nullptr;
  if (!OpenPrinterW(name.data(), &opened, nullptr)) return {};
  const std::vector<BYTE> info = fetch_sized(
      [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(opened, 2, buffer, size, needed); });
  ClosePrinter(opened);
  const WCHAR* port = info.empty() ? nullptr : reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName;
  return port ? std::u16string(port) : std::u16string();
}

std::filesystem::path port_file_path(std::u16string_view port) {
  const auto known = find_port(port);
  return machine_root() / "ports" / port_file_name(known ? std::u16string_view(known->name) : port);
}

}  // namespace winplat::spooler
