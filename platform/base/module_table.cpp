#include "base/module_table.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/module_elf.h"
#include "base/modules.h"
#include "base/share_modes.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

// A library loaded through LoadLibraryW holds its file open as Windows' loader does, reading and sharing
// only reads, for every process of the machine root while its reference count is above zero, whether or
// not the dynamic linker maps it otherwise too: it cannot be written, replaced or deleted meanwhile.
class HeldFile {
 public:
  explicit HeldFile(const fs::path& file) : fd_(open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    files::ShareGuard guard;
    files::record_share(fd_, {.read = true}, {.read = true});
  }
  ~HeldFile() {
    if (fd_ >= 0) close(fd_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  int fd_;
};

struct Module {
  void* library = nullptr;  // dlopen handle; null for a data-file module or an object dlopen cannot name
  std::unique_ptr<HeldFile> held;  // for a library loaded through LoadLibraryW
  fs::path file;
  int references = 0;
  bool pinned = false;  // never unloaded: the program, objects of the dynamic linker, or pinned on request
  bool data_only = false;
  const SystemModule* system = nullptr;  // a system module the platform provides: its entries are the exports
  ResourceSection data;  // the resources of a data-file module
  std::optional<ResourceDirectory> resources;
  bool resources_read = false;
  std::uint64_t serial = 0;
};

// The loader lock: held while DllMain runs, and recursive so that DllMain may load and find modules.
struct Table {
  std::recursive_mutex lock;
  std::map<std::uintptr_t, std::unique_ptr<Module>> modules;
  std::uint64_t next_serial = 1;
};

Table& table() {
  static Table* instance = new Table;  // outlives static destructors that may still free modules
  return *instance;
}

std::uintptr_t key_of(HMODULE module) { return reinterpret_cast<std::uintptr_t>(module); }
HMODULE handle_of(std::uintptr_t key) { return reinterpret_cast<HMODULE>(key); }

// The mapping address of the loaded object that contains `address` (0: none), and its file name.
std::uintptr_t object_base(const void* address, const char** file_name = nullptr) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fbase) return 0;
  if (file_name) *file_name = info.dli_fname;
  return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

std::uintptr_t library_base(void* library) {
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
  return object_base(map->l_ld);
}

struct LoadedObject {
  std::uintptr_t base;
  fs::path file;
};

// Every loaded object the dynamic linker has mapped, the program first. Caller holds the lock.
std::vector<LoadedObject> loaded_objects() {
  std::vector<LoadedObject> objects;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        // The mapping starts at the page of the lowest loadable segment, as dladdr reports it.
        auto lowest = std::numeric_limits<ElfW(Addr)>::max();
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest) {
            lowest = info->dlpi_phdr[i].p_vaddr;
          }
        }
        if (lowest == std::numeric_limits<ElfW(Addr)>::max()) return 0;
        const auto page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t base = info->dlpi_addr + (lowest & ~(page - 1));
        static_cast<std::vector<LoadedObject>*>(out)->push_back({base, info->dlpi_name ? info->dlpi_name : ""});
        return 0;
      },
      &objects);
  if (!objects.empty() && objects.front().file.empty()) objects.front().file = program_file();
  return objects;
}

// The entry of a module handle, taking in objects of the dynamic linker on first use. Caller holds the lock.
Module* find_entry(HMODULE handle) {
  Table& t = table();
  const std::uintptr_t key = key_of(handle);
  if (auto it = t.modules.find(key); it != t.modules.end()) return it->second.get();
  const char* file_name = nullptr;
  if (key == 0 || object_base(handle, &file_name) != key) return nullptr;
  auto module = std::make_unique<Module>();
  module->pinned = true;
  module->serial = t.next_serial++;
  if (key == key_of(program_module())) {
    module->library = dlopen(nullptr, RTLD_NOW);
    module->file = program_file();
  } else {
    module->library = file_name ? dlopen(file_name, RTLD_NOW | RTLD_NOLOAD) : nullptr;
    module->file = file_name ? file_name : "";
  }
  return t.modules.emplace(key, std::move(module)).first->second.get();
}

PDLL_MAIN entry_point(HMODULE handle) { return reinterpret_cast<PDLL_MAIN>(module_export(handle, "DllMain")); }

}  // namespace

fs::path program_file() {
  static const fs::path file = [] {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
  }();
  return file;
}

HMODULE program_module() {
  static const HMODULE program = [] {
    void* self = dlopen(nullptr, RTLD_NOW);
    const std::uintptr_t base = self ? library_base(self) : 0;
    if (self) dlclose(self);
    return handle_of(base);
  }();
  return program;
}

HMODULE load_module(const fs::path& file, DWORD& error) {
  Table& t = table();
  std::lock_guard lock(t.lock);
  if (HMODULE loaded = find_module_by_file(file); loaded && reference_module(loaded, false)) return loaded;

  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // A library that fails to load lacks a library it needs; anything else is no library at all.
    error = is_library_file(file) ? ERROR_MOD_NOT_FOUND : ERROR_BAD_EXE_FORMAT;
    return nullptr;
  }
  const std::uintptr_t key = library_base(library);
  if (t.modules.count(key)) {  // the same object under another name
    dlclose(library);
    reference_module(handle_of(key), false);
    return handle_of(key);
  }
  auto module = std::make_unique<Module>();
  module->library = library;
  module->held = std::make_unique<HeldFile>(file);
  module->file = file;
  module->references = 1;
  module->serial = t.next_serial++;
  t.modules.emplace(key, std::move(module));

  const HMODULE handle = handle_of(key);
  if (PDLL_MAIN entry = entry_point(handle); entry && !entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
    entry(handle, DLL_PROCESS_DETACH, nullptr);
    t.modules.erase(key);
    dlclose(library);
    error = ERROR_DLL_INIT_FAILED;
    return nullptr;
  }
  return handle;
}

HMODULE load_module_as_data(const fs::path& file, DWORD& error) {
  Table& t = table();
  std::lock_guard lock(t.lock);
  if (HMODULE loaded = find_module_by_file(file); loaded && reference_module(loaded, false)) return loaded;
  auto section = read_resource_section(file, error);
  if (!section) return nullptr;
  auto module = std::make_unique<Module>();
  module->file = file;
  module->references = 1;
  module->data_only = true;
  module->data = std::move(*section);
  module->serial = t.next_serial++;
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(module.get()) | 1;
  t.modules.emplace(key, std::move(module));
  return handle_of(key);
}

HMODULE load_system_module(const SystemModule& system) {
  Table& t = table();
  std::lock_guard lock(t.lock);
  const auto key = reinterpret_cast<std::uintptr_t>(&system);
  if (Module* loaded = find_entry(handle_of(key))) {
    ++loaded->references;
    return handle_of(key);
  }
  auto module = std::make_unique<Module>();
  module->file = map_path(system_folder() + u"\\" + system.file_name).value_or(fs::path());
  module->references = 1;
  module->pinned = system.always_loaded;  // never unloaded, so its handle needs no reference
  module->system = &system;
  module->serial = t.next_serial++;
  t.modules.emplace(key, std::move(module));
  return handle_of(key);
}

bool free_module(HMODULE handle) {
  Table& t = table();
  std::lock_guard lock(t.lock);
  Module* module = find_entry(handle);
  if (!module) return false;
  if (module->pinned || --module->references > 0) return true;
  if (!module->data_only) {
    if (PDLL_MAIN entry = entry_point(handle)) entry(handle, DLL_PROCESS_DETACH, nullptr);
  }
  void* library = module->library;
  t.modules.erase(key_of(handle));
  if (library) dlclose(library);
  return true;
}

bool reference_module(HMODULE handle, bool pin) {
  std::lock_guard lock(table().lock);
  Module* module = find_entry(handle);
  if (!module) return false;
  if (pin) module->pinned = true;
  else ++module->references;
  return true;
}

bool is_module(HMODULE handle) {
  std::lock_guard lock(table().lock);
  return find_entry(handle) != nullptr;
}

HMODULE module_at_address(const void* address) {
  std::lock_guard lock(table().lock);
  const std::uintptr_t base = object_base(address);
  return base ? handle_of(base) : nullptr;
}

HMODULE find_module_by_name(std::u16string_view file_name) {
  std::lock_guard lock(table().lock);
  for (const LoadedObject& object : loaded_objects()) {
    if (equal_ignoring_case(from_utf8(object.file.filename().string()), file_name)) return handle_of(object.base);
  }
  return nullptr;
}

HMODULE find_module_by_file(const fs::path& file) {
  struct stat wanted {};
  if (stat(file.c_str(), &wanted) != 0) return nullptr;
  std::lock_guard lock(table().lock);
  for (const LoadedObject& object : loaded_objects()) {
    struct stat candidate {};
    if (!object.file.empty() && stat(object.file.c_str(), &candidate) == 0 && candidate.st_dev == wanted.st_dev &&
        candidate.st_ino == wanted.st_ino) {
      return handle_of(object.base);
    }
  }
  return nullptr;
}

std::optional<fs::path> module_file(HMODULE handle) {
  std::lock_guard lock(table().lock);
  const Module* module = find_entry(handle);
  if (!module || module->data_only) return std::nullopt;
  return module->file;
}

void* module_export(HMODULE handle, const char* name) {
  void* library;
  {
    std::lock_guard lock(table().lock);
    const Module* module = find_entry(handle);
    if (module && module->system) return system_module_entry(*module->system, name);
    if (!module || !module->library) return nullptr;
    library = module->library;
  }
  void* symbol = dlsym(library, name);
  return symbol && object_base(symbol) == key_of(handle) ? symbol : nullptr;
}

std::optional<ResourceDirectory> module_resources(HMODULE handle, DWORD& error) {
  std::lock_guard lock(table().lock);
  Module* module = find_entry(handle);
  if (!module) {
    error = ERROR_INVALID_HANDLE;
    return std::nullopt;
  }
  if (!module->resources_read) {
    module->resources_read = true;
    if (module->data_only) {
      module->resources = ResourceDirectory::open(module->data.data(), module->data.size);
    } else if (const void* blob = module_export(handle, rsrc::kBlobSymbol)) {
      // The module's own compiled blob: its header gives the size.
      module->resources = ResourceDirectory::open(blob, std::numeric_limits<std::size_t>::max());
    }
  }
  if (!module->resources) error = ERROR_RESOURCE_DATA_NOT_FOUND;
  return module->resources;
}

std::uint64_t module_serial(HMODULE handle) {
  std::lock_guard lock(table().lock);
  const Module* module = find_entry(handle);
  return module ? module->serial : 0;
}

}  // namespace winplat
