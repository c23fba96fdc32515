#include "settings/file_stamp.h"

#include "base/files.h"

bool FileStamp::operator==(const FileStamp& other) const {
  return written.dwLowDateTime == other.written.dwLowDateTime &&
         written.dwHighDateTime == other.written.dwHighDateTime && sizeHigh == other.sizeHigh &&
         sizeLow == other.sizeLow;
}

FileStamp StampOfFile(const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) return {};
  return {attributes.ftLastWriteTime, attributes.nFileSizeHigh, attributes.nFileSizeLow};
}
