// Objects and their run-time classes: the classes of the loaded modules, found by name.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/winplat.h"
#include "ui/afxwin.h"

namespace {

// The classes of every loaded module; a module's go when it unloads.
struct ClassList {
  std::mutex lock;
  std::vector<const CRuntimeClass*> classes;
};

ClassList& class_list() {
  static ClassList instance;
  return instance;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFFu, nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

CObject::~CObject() = default;

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* run_time_class) const {
  return GetRuntimeClass()->IsDerivedFrom(run_time_class);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFFu; }

void CObject::Serialize(CArchive&) {}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* run_time_class) : class_(run_time_class) {
  ClassList& list = class_list();
  std::lock_guard<std::mutex> guard(list.lock);
  list.classes.push_back(class_);
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  ClassList& list = class_list();
  std::lock_guard<std::mutex> guard(list.lock);
  std::erase(list.classes, class_);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* at = this; at; at = at->m_pBaseClass) {
    if (at == base) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR class_name) {
  if (!class_name) return nullptr;
  std::vector<const CRuntimeClass*> named;
  {
    ClassList& list = class_list();
    std::lock_guard<std::mutex> guard(list.lock);
    for (const CRuntimeClass* entry : list.classes) {
      if (std::strcmp(entry->m_lpszClassName, class_name) == 0) named.push_back(entry);
    }
  }
  if (named.empty()) return nullptr;
  // Two modules may implement a class of the same name: the calling module's own wins.
  const AFX_MODULE_STATE* caller = AfxGetModuleState();
  const auto own = std::find_if(named.begin(), named.end(), [caller](const CRuntimeClass* entry) {
    return winplat::ui::module_state_at(entry) == caller;
  });
  return const_cast<CRuntimeClass*>(own != named.end() ? *own : named.front());
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR class_name) {
  return class_name ? FromName(winplat::to_utf8(class_name).c_str()) : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR class_name) {
  const CRuntimeClass* found = FromName(class_name);
  return found ? found->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR class_name) {
  const CRuntimeClass* found = FromName(class_name);
  return found ? found->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& archive) const {
  const auto length = static_cast<WORD>(std::strlen(m_lpszClassName));
  archive << static_cast<WORD>(m_wSchema) << length;
  archive.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& archive, UINT* schema) {
  // Class names longer than this are no class of the framework's.
  constexpr WORD kLongestName = 63;
  WORD stored_schema = 0;
  WORD length = 0;
  archive >> stored_schema >> length;
  *schema = stored_schema;
  char name[kLongestName + 1] = {};
  if (length > kLongestName || archive.Read(name, length) != length) return nullptr;
  return FromName(name);
}
