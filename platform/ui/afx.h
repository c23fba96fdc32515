#pragma once
// The framework's foundation: objects that know their run-time class (creatable and found by class name),
// exceptions thrown as pointers, files, and archives that store and load values and objects in the byte
// layout Windows' class library writes.

#include <memory>
#include <string>

#include "base/wintypes.h"
#include "ui/afxstr.h"

class CObject;
class CArchive;

// A class as the framework knows it at run time. The classes a module implements are found by name while
// the module is loaded.
struct WINPLAT_VISIBLE CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF: not serializable
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class; null when the class cannot create one.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // A class by name, the calling module's own first; null when no loaded module implements it.
  static CRuntimeClass* FromName(LPCSTR class_name);
  static CRuntimeClass* FromName(LPCWSTR class_name);
  static CObject* CreateObject(LPCSTR class_name);
  static CObject* CreateObject(LPCWSTR class_name);

  // The class in an archive: schema, name length and the name's bytes.
  void Store(CArchive& archive) const;
  static CRuntimeClass* Load(CArchive& archive, UINT* schema);
};

// Makes a module's class known by name while the module is loaded.
struct WINPLAT_VISIBLE AFX_CLASSINIT {
  explicit AFX_CLASSINIT(const CRuntimeClass* run_time_class);
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;

 private:
  const CRuntimeClass* class_;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

// The accessor overrides CObject's in every class; it goes without "override", and clang is told so, so
// that classes with and without the word both compile quietly.
#if defined(__clang__)
#define AFX_RUNTIME_CLASS_ACCESSOR                                          \
  _Pragma("clang diagnostic push")                                         \
  _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"") \
  virtual CRuntimeClass* GetRuntimeClass() const;                          \
  _Pragma("clang diagnostic pop")
#else
#define AFX_RUNTIME_CLASS_ACCESSOR virtual CRuntimeClass* GetRuntimeClass() const;
#endif

#define DECLARE_DYNAMIC(class_name)             \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  AFX_RUNTIME_CLASS_ACCESSOR
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();
#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& archive, class_name*& object);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                                   \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), schema, \
                                                       create, RUNTIME_CLASS(base_class_name)};                 \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                     \
  static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));
#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFFu, nullptr)
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)       \
  CObject* class_name::CreateObject() { return new class_name; } \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFFu, class_name::CreateObject)
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                               \
  CObject* class_name::CreateObject() { return new class_name; }                              \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)     \
  CArchive& operator>>(CArchive& archive, class_name*& object) {                             \
    object = static_cast<class_name*>(archive.ReadObject(RUNTIME_CLASS(class_name)));       \
    return archive;                                                                          \
  }

class WINPLAT_VISIBLE CObject {
 public:
  virtual ~CObject();
  static const CRuntimeClass classCObject;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* run_time_class) const;
  BOOL IsSerializable() const;
  // Stores or loads the object's own data; the framework's objects have none.
  virtual void Serialize(CArchive& archive);
};

class WINPLAT_VISIBLE CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL auto_delete = TRUE) : auto_delete_(auto_delete) {}
  // Exceptions are thrown as pointers; the catcher deletes them.
  void Delete();
  virtual BOOL GetErrorMessage(LPWSTR error, UINT max_error, UINT* help_context = nullptr) const;

 private:
  BOOL auto_delete_;
};

class WINPLAT_VISIBLE CUserException : public CException {};
class WINPLAT_VISIBLE CMemoryException : public CException {};

[[noreturn]] WINPLAT_VISIBLE void AfxThrowUserException();
[[noreturn]] WINPLAT_VISIBLE void AfxThrowMemoryException();

class WINPLAT_VISIBLE CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  explicit CFileException(int cause = none, LONG os_error = -1, LPCWSTR file_name = nullptr)
      : m_cause(cause), m_lOsError(os_error), m_strFileName(file_name) {}
  // The cause a system error code stands for.
  static int OsErrorToException(LONG os_error);
  [[noreturn]] static void ThrowOsError(LONG os_error, LPCWSTR file_name = nullptr);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] WINPLAT_VISIBLE void AfxThrowFileException(int cause, LONG os_error = -1, LPCWSTR file_name = nullptr);

class WINPLAT_VISIBLE CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, LPCWSTR file_name = nullptr)
      : m_cause(cause), m_strFileName(file_name) {}

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] WINPLAT_VISIBLE void AfxThrowArchiveException(int cause, LPCWSTR file_name = nullptr);

// A file over the Windows file calls. Failed reads, writes and seeks throw CFileException.
class WINPLAT_VISIBLE CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens the file or throws CFileException.
  CFile(LPCWSTR file_name, UINT open_flags);
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCWSTR file_name, UINT open_flags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual void Flush();
  virtual void Close();
  // Closes without throwing, whatever the state.
  virtual void Abort();
  CString GetFilePath() const { return m_strFileName; }
  CString GetFileName() const;

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 protected:
  CString m_strFileName;
};

// Values and objects stored to or loaded from a file, little-endian, through a buffer. Loading past the
// end throws CArchiveException (endOfFile); Read answers what there was instead.
class WINPLAT_VISIBLE CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int buffer_size = 4096);
  // Flushes what a storing archive holds, unless bNoFlushOnDelete or Abort said otherwise.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return (mode_ & load) == 0; }
  CFile* GetFile() const { return m_pFile; }
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  void Flush();
  void Close();
  void Abort();

  CArchive& operator<<(BYTE value);
  CArchive& operator<<(WORD value);
  CArchive& operator<<(SHORT value);
  CArchive& operator<<(char value);
  CArchive& operator<<(WCHAR value);
  CArchive& operator<<(bool value);
  CArchive& operator<<(INT value);
  CArchive& operator<<(UINT value);
  CArchive& operator<<(LONGLONG value);
  CArchive& operator<<(ULONGLONG value);
  CArchive& operator<<(float value);
  CArchive& operator<<(double value);
  // A length prefix (with the Unicode mark), then the UTF-16 text.
  CArchive& operator<<(const CString& value);
  CArchive& operator<<(const CObject* object) {
    WriteObject(object);
    return *this;
  }

  CArchive& operator>>(BYTE& value);
  CArchive& operator>>(WORD& value);
  CArchive& operator>>(SHORT& value);
  CArchive& operator>>(char& value);
  CArchive& operator>>(WCHAR& value);
  CArchive& operator>>(bool& value);
  CArchive& operator>>(INT& value);
  CArchive& operator>>(UINT& value);
  CArchive& operator>>(LONGLONG& value);
  CArchive& operator>>(ULONGLONG& value);
  CArchive& operator>>(float& value);
  CArchive& operator>>(double& value);
  // Texts stored as Unicode or as ANSI (widened from the ANSI code page).
  CArchive& operator>>(CString& value);
  CArchive& operator>>(CObject*& object) {
    object = ReadObject(nullptr);
    return *this;
  }

  // Objects: the first of a class brings its class (name and schema), later ones refer to it, and an object
  // stored twice is a reference to the first; a loaded object is the caller's.
  void WriteObject(const CObject* object);
  CObject* ReadObject(const CRuntimeClass* expected);
  void WriteClass(const CRuntimeClass* run_time_class);
  CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr,
                           DWORD* object_tag = nullptr);
  // The schema of the object being loaded, once; -1 after.
  UINT GetObjectSchema();

  CFile* m_pFile;

 private:
  template <class T>
  CArchive& put(T value);
  template <class T>
  CArchive& get(T& value);
  void fill(UINT wanted);
  struct Maps;

  UINT mode_;
  std::string buffer_;  // stored bytes not yet written, or loaded bytes not yet taken
  std::size_t taken_ = 0;
  std::size_t capacity_;
  bool closed_ = false;
  UINT object_schema_ = static_cast<UINT>(-1);
  std::unique_ptr<Maps> maps_;
};
