// CArchive: values and objects to and from a CFile through a buffer, laid out as Windows' class library
// lays them out: little-endian values, length-prefixed texts, and objects tagged by class and by index.

#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/winplat.h"
#include "ui/afxwin.h"

namespace {

// The tags before an object: null, a new class (its name follows), a class seen before (index in the low
// bits), or a large index in the DWORD that follows. A tag without the class bit is an object seen before.
constexpr WORD kNullTag = 0;
// Examples: class index 3 seen before is 0x8003, object index 5 is 0x0005, and object index 40000
// is 0x7FFF followed by 40000 as a DWORD; a class index of 0x7FFF or more also follows 0x7FFF,
// with 0x80000000 set in the DWORD.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;

// Texts: a Unicode text is marked by 0xFF and 0xFFFE before its length.
constexpr BYTE kLongerLength = 0xFF;
constexpr WORD kUnicodeMark = 0xFFFE;
// A text of 0xFFFE characters or more goes as the word 0xFFFF followed by its length as a DWORD.
constexpr WORD kLongestWordLength = 0xFFFE;

}  // namespace

// Objects and classes by index, in the order they first appeared; index 0 is the null object.
struct CArchive::Maps {
  // Classes and objects share one numbering, so both sides must assign indices at the same
  // moments: stored maps a stored pointer to its index with count as the next, and loaded holds
  // loaded pointers at their index, marked class or object.
  struct Loaded {
    const void* pointer;
    bool is_class;
  };
  std::unordered_map<const void*, DWORD> stored;
  std::vector<Loaded> loaded{{nullptr, false}};
  DWORD count = 1;
};

CArchive::CArchive(CFile* file, UINT mode, int buffer_size)
    : m_pFile(file), mode_(mode), capacity_(buffer_size > 0 ? static_cast<std::size_t>(buffer_size) : 4096) {}

// After Close or Abort the file is dropped and the buffer empty, so nothing is left to flush.
CArchive::~CArchive() {
  if (closed_) return;
  if (IsStoring() && !(mode_ & bNoFlushOnDelete)) {
    // A destructor cannot report a failed write; Close does.
    try {
      Flush();
    } catch (CException* failure) {
      failure->Delete();
    }
  }
}

// Stored bytes collect until the buffer reaches its capacity, then go to the file in one write.
void CArchive::Write(const void* buffer, UINT count) {
  if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
  buffer_.append(static_cast<const char*>(buffer), count);
  if (buffer_.size() >= capacity_) Flush();
}

// Takes what fill already buffered first, then reads the rest straight from the file; at the
// file's end it answers the shorter count. Example: 10 bytes buffered and 30 asked gives those 10,
// then file reads for the other 20.
UINT CArchive::Read(void* buffer, UINT count) {
  if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
  auto* out = static_cast<char*>(buffer);
  const auto buffered = static_cast<UINT>(std::min<std::size_t>(count, buffer_.size() - taken_));
  std::memcpy(out, buffer_.data() + taken_, buffered);
  taken_ += buffered;
  UINT done = buffered;
  while (done < count) {
    const UINT read = m_pFile->Read(out + done, count - done);
    if (read == 0) break;
    done += read;
  }
  return done;
}

// Makes at least `wanted` unread bytes available: drops the bytes already taken, then reads chunks
// of the capacity (or of `wanted` when larger) until enough has come, so it may read ahead; a read
// of 0 before then throws endOfFile.
void CArchive::fill(UINT wanted) {
  if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
  if (buffer_.size() - taken_ >= wanted) return;
  buffer_.erase(0, taken_);
  taken_ = 0;
  std::string chunk(std::max<std::size_t>(capacity_, wanted), '\0');
  while (buffer_.size() < wanted) {
    const UINT read = m_pFile->Read(chunk.data(), static_cast<UINT>(chunk.size()));
    if (read == 0) AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    buffer_.append(chunk.data(), read);
  }
}

// Afterwards the buffer is empty either way, and a loading archive leaves the file just after the
// last value taken.
void CArchive::Flush() {
  if (IsStoring()) {
    if (!buffer_.empty()) m_pFile->Write(buffer_.data(), static_cast<UINT>(buffer_.size()));
  } else if (buffer_.size() > taken_) {
    // Bytes read ahead go back to the file.
    m_pFile->Seek(-static_cast<LONGLONG>(buffer_.size() - taken_), CFile::current);
  }
  buffer_.clear();
  taken_ = 0;
}

// Flushes once and drops the file; a later Close does nothing, and the destructor skips its flush.
void CArchive::Close() {
  if (closed_) return;
  Flush();
  closed_ = true;
  m_pFile = nullptr;
}

// Drops buffered bytes unwritten, so a storing archive's pending data never reaches the file.
void CArchive::Abort() {
  buffer_.clear();
  taken_ = 0;
  closed_ = true;
  m_pFile = nullptr;
}

// Writes the value's bytes as they lie in memory, so each operator's type sets how many bytes it
// takes.
template <class T>
CArchive& CArchive::put(T value) {
  Write(&value, sizeof value);
  return *this;
}

template <class T>
CArchive& CArchive::get(T& value) {
  fill(sizeof value);
  std::memcpy(&value, buffer_.data() + taken_, sizeof value);
  taken_ += sizeof value;
  return *this;
}

CArchive& CArchive::operator<<(BYTE value) { return put(value); }
CArchive& CArchive::operator<<(WORD value) { return put(value); }
CArchive& CArchive::operator<<(SHORT value) { return put(value); }
CArchive& CArchive::operator<<(char value) { return put(value); }
CArchive& CArchive::operator<<(WCHAR value) { return put(value); }
// A bool is one byte, 1 or 0; on load any nonzero byte reads as true.
CArchive& CArchive::operator<<(bool value) { return put(static_cast<BYTE>(value ? 1 : 0)); }
CArchive& CArchive::operator<<(INT value) { return put(value); }
CArchive& CArchive::operator<<(UINT value) { return put(value); }
CArchive& CArchive::operator<<(LONGLONG value) { return put(value); }
CArchive& CArchive::operator<<(ULONGLONG value) { return put(value); }
CArchive& CArchive::operator<<(float value) { return put(value); }
CArchive& CArchive::operator<<(double value) { return put(value); }

CArchive& CArchive::operator>>(BYTE& value) { return get(value); }
CArchive& CArchive::operator>>(WORD& value) { return get(value); }
CArchive& CArchive::operator>>(SHORT& value) { return get(value); }
CArchive& CArchive::operator>>(char& value) { return get(value); }
CArchive& CArchive::operator>>(WCHAR& value) { return get(value); }
CArchive& CArchive::operator>>(INT& value) { return get(value); }
CArchive& CArchive::operator>>(UINT& value) { return get(value); }
CArchive& CArchive::operator>>(LONGLONG& value) { return get(value); }
CArchive& CArchive::operator>>(ULONGLONG& value) { return get(value); }
CArchive& CArchive::operator>>(float& value) { return get(value); }
CArchive& CArchive::operator>>(double& value) { return get(value); }

CArchive& CArchive::operator>>(bool& value) {
  BYTE stored = 0;
  get(stored);
  value = stored != 0;
  return *this;
}

// Always stored as Unicode, length in characters. Example: "abc" is 0xFF, 0xFFFE, the byte 3 and
// six bytes of text; 300 characters is 0xFF, 0xFFFE, 0xFF and the word 300; 70000 is 0xFF, 0xFFFE,
// 0xFF, 0xFFFF and 70000 as a UINT.
CArchive& CArchive::operator<<(const CString& value) {
  const auto length = static_cast<std::size_t>(value.GetLength());
  *this << kLongerLength << kUnicodeMark;
  if (length < kLongerLength) {
    *this << static_cast<BYTE>(length);
  } else if (length < kLongestWordLength) {
    *this << kLongerLength << static_cast<WORD>(length);
  } else {
    *this << kLongerLength << static_cast<WORD>(0xFFFF) << static_cast<UINT>(length);
  }
  Write(value.GetString(), static_cast<UINT>(length * sizeof(WCHAR)));
  return *this;
}

// A first byte below 0xFF is an ANSI length. Otherwise a word follows: 0xFFFE marks Unicode and
// starts the length over with a byte, 0xFFFF escapes to a UINT, and a UINT of 0xFFFFFFFF escapes
// again to a ULONGLONG.
CArchive& CArchive::operator>>(CString& value) {
  bool unicode = false;
  ULONGLONG length = 0;
  BYTE short_length = 0;
  WORD word_length = 0;
  *this >> short_length;
  if (short_length < kLongerLength) {
    length = short_length;
  } else {
    *this >> word_length;
    if (word_length == kUnicodeMark) {
      unicode = true;
      *this >> short_length;
      if (short_length < kLongerLength) {
        word_length = short_length;
      } else {
        *this >> word_length;
      }
    }
    length = word_length;
    if (word_length == 0xFFFF) {
      UINT dword_length = 0;
      *this >> dword_length;
      length = dword_length;
      if (dword_length == 0xFFFFFFFFu) *this >> length;
    }
  }
  // Taken a piece at a time, so that a damaged length meets the archive's end before it costs memory.
  std::string bytes;
  // A Unicode length counts characters, so twice as many bytes are taken, at most a buffer's
  // capacity per piece.
  const ULONGLONG wanted = length * (unicode ? sizeof(WCHAR) : 1);
  while (bytes.size() < wanted) {
    const auto piece = static_cast<UINT>(std::min<ULONGLONG>(wanted - bytes.size(), capacity_));
    fill(piece);
    bytes.append(buffer_.data() + taken_, piece);
    taken_ += piece;
  }
  // Unicode bytes become UTF-16 as they are; ANSI bytes go through winplat::from_cp1252.
  if (unicode) {
    std::u16string text(bytes.size() / sizeof(WCHAR), u'\0');
    std::memcpy(text.data(), bytes.data(), bytes.size());
    value = CString(text);
  } else {
    value = CString(winplat::from_cp1252(bytes));
  }
  return *this;
}

// A class is written in full once: tag 0xFFFF, then its Store, and it takes the next index; later
// it is a reference, 0x8000 with the index below 0x7FFF, else 0x7FFF and the index with 0x80000000
// set. Example: index 2 is 0x8002.
void CArchive::WriteClass(const CRuntimeClass* run_time_class) {
  // A class that cannot be stored is refused.
  if (run_time_class->m_wSchema == 0xFFFFu) {
    AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
  }
  if (!maps_) maps_ = std::make_unique<Maps>();
  const auto found = maps_->stored.find(run_time_class);
  if (found == maps_->stored.end()) {
    *this << kNewClassTag;
    run_time_class->Store(*this);
    maps_->stored.emplace(run_time_class, maps_->count++);
  } else if (found->second < kBigObjectTag) {
    *this << static_cast<WORD>(kClassTag | found->second);
  } else {
    *this << kBigObjectTag << static_cast<UINT>(kBigClassTag | found->second);
  }
}

// Null is tag 0 and a stored object is its index; a new object writes its class first, so the
// class takes its index before the object, as ReadClass and ReadObject enter them.
void CArchive::WriteObject(const CObject* object) {
  if (!maps_) maps_ = std::make_unique<Maps>();
  if (!object) {
    *this << kNullTag;
    return;
  }
  const auto found = maps_->stored.find(object);
  if (found != maps_->stored.end()) {
    if (found->second < kBigObjectTag) {
      *this << static_cast<WORD>(found->second);
    } else {
      *this << kBigObjectTag << static_cast<UINT>(found->second);
    }
    return;
  }
  WriteClass(object->GetRuntimeClass());
  // The index is taken before Serialize, so data referring back to this object writes a reference
  // instead of storing it again.
  maps_->stored.emplace(object, maps_->count++);
  const_cast<CObject*>(object)->Serialize(*this);
}

// Widens the tag to a DWORD: after 0x7FFF the DWORD is read, otherwise the class bit moves from
// bit 15 to bit 31. Example: 0x8003 becomes 0x80000003 and 0x0005 stays 5.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema, DWORD* object_tag) {
  if (!maps_) maps_ = std::make_unique<Maps>();
  WORD tag = 0;
  *this >> tag;
  DWORD full_tag = 0;
  if (tag == kBigObjectTag) {
    UINT big = 0;
    *this >> big;
    full_tag = big;
  } else {
    full_tag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }
  const CString& file_name = m_pFile->GetFilePath();
  if (!(full_tag & kBigClassTag)) {
    // An object tag where a class was asked for.
    if (!object_tag) AfxThrowArchiveException(CArchiveException::badIndex, file_name);
    *object_tag = full_tag;
    return nullptr;
  }
  CRuntimeClass* run_time_class = nullptr;
  UINT stored_schema = 0;
  // A new class must be found by name and its stored schema must equal the class's own exactly; it
  // then takes the next loaded index.
  if (tag == kNewClassTag) {
    run_time_class = CRuntimeClass::Load(*this, &stored_schema);
    if (!run_time_class) AfxThrowArchiveException(CArchiveException::badClass, file_name);
    if (run_time_class->m_wSchema != stored_schema) AfxThrowArchiveException(CArchiveException::badSchema, file_name);
    maps_->loaded.push_back({run_time_class, true});
  } else {
    const DWORD index = full_tag & ~kBigClassTag;
    // Index 0 is the null entry, never a class, so it is refused like an index out of range or one
    // naming an object.
    if (index == 0 || index >= maps_->loaded.size() || !maps_->loaded[index].is_class) {
      AfxThrowArchiveException(CArchiveException::badIndex, file_name);
    }
    run_time_class = const_cast<CRuntimeClass*>(static_cast<const CRuntimeClass*>(maps_->loaded[index].pointer));
    stored_schema = run_time_class->m_wSchema;
  }
  if (expected && !run_time_class->IsDerivedFrom(expected)) {
    AfxThrowArchiveException(CArchiveException::badClass, file_name);
  }
  // A caller asking for the schema gets it; otherwise it is kept for GetObjectSchema.
  if (schema) {
    *schema = stored_schema;
  } else {
    object_schema_ = stored_schema;
  }
  if (object_tag) *object_tag = full_tag;
  return run_time_class;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  UINT schema = 0;
  DWORD tag = 0;
  const CRuntimeClass* run_time_class = ReadClass(expected, &schema, &tag);
  // Tag 0 reaches the null entry, so a stored null loads as nullptr; an index holding a class is
  // refused.
  if (!run_time_class) {
    // An object read before, or null.
    if (tag >= maps_->loaded.size() || maps_->loaded[tag].is_class) {
      AfxThrowArchiveException(CArchiveException::badIndex, m_pFile->GetFilePath());
    }
    auto* object = const_cast<CObject*>(static_cast<const CObject*>(maps_->loaded[tag].pointer));
    if (object && expected && !object->IsKindOf(expected)) {
      AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    }
    return object;
  }
  CObject* object = run_time_class->CreateObject();
  // A class declared without a creator gives no object, which is reported as a memory exception.
  if (!object) AfxThrowMemoryException();
  // Entered before its data, which may refer back to it.
  const std::size_t index = maps_->loaded.size();
  maps_->loaded.push_back({object, false});
  // The schema is set to this object's for its Serialize and put back afterwards, so a nested load
  // leaves the outer object's schema as it was.
  const UINT saved_schema = object_schema_;
  object_schema_ = schema;
  try {
    object->Serialize(*this);
  } catch (...) {
    // A half-loaded object is nobody's: it goes, and a later reference to it finds nothing.
    maps_->loaded[index].pointer = nullptr;
    delete object;
    throw;
  }
  object_schema_ = saved_schema;
  return object;
}

// Answers the schema once: a second call in the same Serialize gets 0xFFFFFFFF.
UINT CArchive::GetObjectSchema() {
  const UINT schema = object_schema_;
  object_schema_ = static_cast<UINT>(-1);
  return schema;
}
