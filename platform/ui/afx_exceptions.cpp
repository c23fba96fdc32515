// The framework's exceptions, thrown as pointers that the catcher deletes.

#include "ui/afxwin.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete() {
  if (auto_delete_) delete this;
}

BOOL CException::GetErrorMessage(LPWSTR error, UINT max_error, UINT* help_context) const {
  if (error && max_error) error[0] = u'\0';
  if (help_context) *help_context = 0;
  return FALSE;
}

void AfxThrowUserException() { throw new CUserException; }
void AfxThrowMemoryException() { throw new CMemoryException; }

void AfxThrowFileException(int cause, LONG os_error, LPCWSTR file_name) {
  throw new CFileException(cause, os_error, file_name);
}

void AfxThrowArchiveException(int cause, LPCWSTR file_name) { throw new CArchiveException(cause, file_name); }

int CFileException::OsErrorToException(LONG os_error) {
  switch (static_cast<DWORD>(os_error)) {
    case ERROR_SUCCESS:
      return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_LEVEL:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_WRITE_FAULT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_BUSY:
    case ERROR_ALREADY_EXISTS:
      return accessDenied;
    case ERROR_BAD_FORMAT:
    case ERROR_BAD_EXE_FORMAT:
      return invalidFile;
    case ERROR_DIR_NOT_EMPTY:
      return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_READ_FAULT:
      return badSeek;
    case ERROR_IO_PENDING:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
      return lockViolation;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return diskFull;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(LONG os_error, LPCWSTR file_name) {
  AfxThrowFileException(OsErrorToException(os_error), os_error, file_name);
}
