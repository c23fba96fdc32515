// The system's classes: the table the areas fill while the library loads, their registration in each machine
// root (remembered in the root's state, under a file lock, so that processes of one root agree), and the
// class factory through which CoCreateInstance creates them.

#include "com/system_classes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "com/class_registry.h"
#include "com/com_object.h"

namespace winplat::com {
namespace {

struct Table {
  std::mutex mutex;
  std::vector<SystemClass> classes;
};

Table& table() {
  static Table instance;
  return instance;
}

std::vector<SystemClass> system_classes() {
  Table& classes = table();
  std::lock_guard lock(classes.mutex);
  return classes.classes;
}

std::u16string server_path(const SystemClass& entry) { return system_folder() + u"\\" + entry.server; }

// The programmatic ids registered in this root so far, one per line; the file's lock serialises the
// processes that register.
class RegisteredList {
 public:
  RegisteredList() : fd_(open(file().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) return;
    flock(fd_, LOCK_EX);
    char buffer[4096];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) lines_.append(buffer, static_cast<size_t>(got));
  }
  ~RegisteredList() {
    if (fd_ >= 0) close(fd_);
  }
  RegisteredList(const RegisteredList&) = delete;
  RegisteredList& operator=(const RegisteredList&) = delete;

  bool usable() const { return fd_ >= 0; }
  bool contains(std::u16string_view prog_id) const {
    return ('\n' + lines_).find('\n' + to_utf8(prog_id) + '\n') != std::string::npos;
  }
  // Appended at the end, where reading left the file's position.
  void add(std::u16string_view prog_id) {
    const std::string line = to_utf8(prog_id) + '\n';
    if (write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size())) lines_ += line;
  }

 private:
  static std::filesystem::path file() { return state_folder("com") / "system_classes"; }

  int fd_;
  std::string lines_;
};

class SystemClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit SystemClassFactory(HRESULT (*create)(REFIID, void**)) : create_(create) {}

  HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    return create_(riid, ppvObject);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }  // the platform's modules never unload

 private:
  void* find_interface(REFIID iid) override {
    return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory) ? static_cast<IClassFactory*>(this)
                                                                                 : nullptr;
  }

  HRESULT (*create_)(REFIID, void**);
};

}  // namespace

bool register_system_class(const SystemClass& entry) {
  Table& classes = table();
  std::lock_guard lock(classes.mutex);
  classes.classes.push_back(entry);
  return true;
}

void register_system_classes_once() {
  RegisteredList registered;
  if (!registered.usable()) return;
  for (const SystemClass& entry : system_classes()) {
    if (!registered.contains(entry.prog_id) && write_registration(entry, server_path(entry)))
      registered.add(entry.prog_id);
  }
}

bool is_platform_server(std::u16string_view path) {
  for (const SystemClass& entry : system_classes()) {
    if (equal_ignoring_case(path, server_path(entry))) return true;
  }
  return false;
}

HRESULT platform_class_object(std::u16string_view path, REFCLSID clsid, IClassFactory** factory) {
  for (const SystemClass& entry : system_classes()) {
    if (IsEqualCLSID(entry.clsid, clsid) && equal_ignoring_case(path, server_path(entry))) {
      *factory = new (std::nothrow) SystemClassFactory(entry.create);
      return *factory ? S_OK : E_OUTOFMEMORY;
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace winplat::com
