#include "settings/file_stamp.h"

#include "base/files.h"
#include "settings/call_reads.h"

bool FileStamp::operator==(const FileStamp& other) const {
  return written.dwLowDateTime == other.written.dwLowDateTime &&
         written.dwHighDateTime == other.written.dwHighDateTime && sizeHigh == other.sizeHigh &&
         sizeLow == other.sizeLow;
}

FileStamp StampOfFile(const std::u16string& path) {
  if (auto kept = CallReads::KeptStamp(path)) return *kept;
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  FileStamp stamp;
  if (!path.empty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) {
    stamp = {attributes.ftLastWriteTime, attributes.nFileSizeHigh, attributes.nFileSizeLow};
  }
  CallReads::KeepStamp(path, stamp);
  return stamp;
}
