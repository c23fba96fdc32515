// The root of the client API: the factory, the loading of the web-service client library and the lifetime of
// the four managers.

#include <new>
#include <string>

#include "base/modules.h"
#include "managers.h"

namespace ulvo::api {
namespace {

// The web-service client's file names after the caller's prefix: the current client, then its predecessor.
constexpr const char16_t* kClientVersions[] = {u"1v6", u"1v4"};

bool IsLoaded(HMODULE module) { return module != nullptr && module != reinterpret_cast<HMODULE>(INVALID_HANDLE_VALUE); }

class CULVOClient_Implem final : public CUlvoClient {
 public:
  void SetModule(HMODULE module) override { own_module_ = module; }
  HMODULE GetModule() override { return own_module_; }

  int Initialize(const std::u16string& prefix, const std::u16string& suffix, UlvoKeyProviderFn provider) override {
    // One client per root: the managers keep the client they were made with.
    if (client_) return -1;
    for (const char16_t* version : kClientVersions) {
      if (LoadClient(prefix + version + suffix)) break;
    }
    if (!client_) return -1;
    client_->SetKeyProvider(provider);
    return 0;
  }

  CSessionManager* GetSessionManager() override { return Made(session_, NewSessionManager); }
  CMediaManager* GetMediaManager() override { return Made(media_, NewMediaManager); }
  CPrinterInformationManager* GetPrinterInformationManager() override {
    return Made(printer_information_, NewPrinterInformationManager);
  }
  CFinisherManager* GetFinisherManager() override { return Made(finisher_, NewFinisherManager); }

  void Destroy() override {
    DeleteManager(finisher_);
    DeleteManager(media_);
    DeleteManager(printer_information_);
    DeleteManager(session_);
    // Releasing the client ends a session still open, before its library goes.
    if (client_) client_->Release();
    if (library_) FreeLibrary(library_);
    delete this;
  }

 private:
  // Loads one candidate library by its wide name and takes a client object from it; a library that gives
  // none is unloaded at once.
  bool LoadClient(const std::u16string& file_name) {
    const HMODULE library = LoadLibraryW(file_name.c_str());
    if (!IsLoaded(library)) return false;
    const auto get_class = reinterpret_cast<UxGetClassFn>(GetProcAddress(library, "GetClass"));
    UX* client = get_class ? get_class() : nullptr;
    if (!client) {
      FreeLibrary(library);
      return false;
    }
    library_ = library;
    client_ = client;
    return true;
  }

  template <class Manager>
  Manager* Made(Manager*& manager, Manager* (*make)(UX*)) {
    if (!manager) manager = make(client_);
    return manager;
  }

  HMODULE own_module_ = nullptr;
  HMODULE library_ = nullptr;
  CSessionManager* session_ = nullptr;
  CMediaManager* media_ = nullptr;
  CPrinterInformationManager* printer_information_ = nullptr;
  CFinisherManager* finisher_ = nullptr;
  UX* client_ = nullptr;
};

}  // namespace
}  // namespace ulvo::api

extern "C" __attribute__((visibility("default"))) CUlvoClient* GetClass() {
  return new (std::nothrow) ulvo::api::CULVOClient_Implem;
}
