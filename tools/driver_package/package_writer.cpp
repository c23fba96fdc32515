// The package folder: oemsetup.inf from the template, the catalogs beside it, and per platform the driver's
// files (with jivfykid.dll beside the driver file and a help file of our own) and the language DLLs in a
// sub-folder.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "inf_template.h"
#include "package_spec.h"
#include "stamp_file.h"

namespace fs = std::filesystem;

namespace driver_package {
namespace {

constexpr const char* kHelpFile = "jivfyk.chm";
constexpr const char* kProductInfo = "jivfykid.dll";
// The driver's deliverables on the driver disk, the driver file and the configuration file first.
// The backchannel's client libraries travel with it: a printer's first query needs them.
constexpr const char* kDriverDeliverables[] = {"jivfyk.dll",    "jivfykpui.dll",  "jivfykmui.dll",   "jivfyksui.dll",
                                               "jivfykxml.dll", "jivfykcom.dll",  "jivfyknet.dll",   "jivfykkmi.dll",
                                               "jivfykulvo.dll", "jivfykux1v6.dll"};

struct Platform {
  const char* disk_architecture;  // "x86" or "amd64"
  const char* decoration;         // "NTx86" or "NTamd64"
  const char* title;
  std::string folder;  // of the driver files, relative to the package ("" for the package's own)
};

struct PackageFile {
  std::string name;
  int disk;                     // 1 driver files, 2 languages
  bool in_file_section = true;  // false: copied as a single "@" item
};

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<Platform> platforms(Layout layout) {
  const Platform x86{"x86", "NTx86", "x86", ""};
  const Platform x64{"amd64", "NTamd64", "x64", ""};
  switch (layout) {
    case Layout::x86: return {x86};
    case Layout::x64: return {x64};
    case Layout::multi: break;
  }
  return {{"x86", "NTx86", "x86", "x86"}, {"amd64", "NTamd64", "x64", "amd64"}};
}

std::string disk_description(Family family) {
  switch (family) {
    case Family::fyk: return "Jiv FYK_ driver files";
    case Family::fyk2: return "Jiv FYK2_ driver files";
    case Family::postscript: return "Jiv PostScript Driver files";
    case Family::other: break;
  }
  return "Jiv driver files";
}

// The built language DLLs; a package of stand-ins has the English one only, whatever the build has made.
std::vector<std::string> language_dlls(const PackageSpec& spec) {
  if (spec.stand_ins) return {"jivfyklen.dll"};
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(spec.deliverables, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("jivfykl") && name.ends_with(".dll")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) throw std::runtime_error("no language DLL in " + spec.deliverables.string());
  return names;
}

std::string joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (!text.empty()) text.resize(text.size() - 2);  // the template's own line break ends the last one
  return text;
}

// The lines of the file-list section of a disk's files.
std::string file_section_lines(const std::vector<PackageFile>& files, int disk) {
  std::vector<std::string> names;
  for (const PackageFile& file : files) {
    if (file.disk == disk && file.in_file_section) names.push_back(file.name);
  }
  return joined_lines(names);
}

std::string hardware_ids(const std::string& model, bool lptenum) {
  std::string compact;
  std::copy_if(model.begin(), model.end(), std::back_inserter(compact), [](char c) { return c != ' '; });
  return "USBPRINT\\" + compact + (lptenum ? ", LPTENUM\\" + compact : "") + ", " + compact;
}

// A path inside the package as the INF and the catalogs write it.
std::string relative(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

fs::path host_path(const fs::path& package, std::string relative_path) {
  std::replace(relative_path.begin(), relative_path.end(), '\\', '/');
  return package / relative_path;
}

// Copies a deliverable (or writes its stand-in) into the package.
void place_file(const PackageSpec& spec, const std::string& name, const fs::path& target) {
  fs::create_directories(target.parent_path());
  if (name == kHelpFile) {
    write_text(target, "<html><head><title>Jiv FYK printer driver</title></head>\r\n"
                       "<body><h1>Jiv FYK printer driver</h1><p>Help on the driver's settings.</p></body></html>\r\n");
    return;
  }
  const fs::path source = name == spec.definition.filename().string() ? spec.definition : spec.deliverables / name;
  if (spec.stand_ins && name != kProductInfo) {
    write_text(target, "stand-in of " + name + "\n");
    return;
  }
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error("cannot copy " + source.string() + ": " + ec.message());
}

}  // namespace

void write_package(const PackageSpec& spec) {
  if (spec.models.empty()) throw std::runtime_error("a package needs at least one model");
  const std::string definition = spec.definition.filename().string();
  std::vector<PackageFile> files;
  for (const char* name : kDriverDeliverables) files.push_back({name, 1});
  files.push_back({kProductInfo, 1});
  files.push_back({definition, 1});
  files.push_back({kHelpFile, 1, false});
  for (const std::string& name : language_dlls(spec)) files.push_back({name, 2});
  const std::string version =
      spec.version.empty() ? version_stamp::product_version(spec.deliverables / kProductInfo) : spec.version;

  std::error_code ec;
  fs::remove_all(spec.output, ec);
  fs::create_directories(spec.output);

  // The files of each platform, and the architecture values of the template.
  const std::vector<Platform> package_platforms = platforms(spec.layout);
  std::vector<TemplateValues> architecture_values;
  std::vector<std::string> catalog_listing;
  for (const Platform& platform : package_platforms) {
    const std::string languages = relative(platform.folder, "lang");
    std::vector<std::string> source_lines;
    for (const PackageFile& file : files) {
      const std::string folder = file.disk == 1 ? platform.folder : languages;
      const fs::path target = host_path(spec.output, relative(folder, file.name));
      if (!listed(spec.missing_files, file.name)) place_file(spec, file.name, target);
      if (file.name == kProductInfo && !spec.version.empty()) {
        const auto stamped = version_stamp::parse_version(spec.version);
        if (!stamped) throw std::runtime_error("not a version: " + spec.version);
        version_stamp::stamp_file(target, *stamped, *stamped);
      }
      if (!listed(spec.unlisted_files, file.name)) {
        const std::uintmax_t size = fs::exists(target) ? fs::file_size(target) : 0;
        source_lines.push_back(file.name + " = " + std::to_string(file.disk) + ",," + std::to_string(size));
      }
      catalog_listing.push_back(relative(folder, file.name));
    }
    std::vector<std::string> model_lines;
    for (const std::string& model : spec.models) {
      model_lines.push_back("\"" + model + "\" = JIVFYK, " + hardware_ids(model, spec.lptenum_ids));
    }
    // A multi-platform package keeps its x86 models in the plain section, as the setup's fallback reads it.
    const bool plain_models = spec.layout == Layout::multi && std::string(platform.disk_architecture) == "x86";
    architecture_values.push_back({{"ARCHITECTURE_TITLE", std::string(platform.title) + " files and models"},
                                   {"MODELS_SECTION", plain_models ? "Jiv" : std::string("Jiv.") + platform.decoration},
                                   {"MODEL_LINES", joined_lines(model_lines)},
                                   {"DISK_ARCHITECTURE", platform.disk_architecture},
                                   {"DRIVER_FOLDER", platform.folder},
                                   {"LANGUAGE_FOLDER", languages},
                                   {"SOURCE_FILE_LINES", joined_lines(source_lines)}});
  }

  // Catalogs beside the INF: our own listing of the package's files.
  std::vector<std::string> catalogs;
  if (spec.layout == Layout::multi) {
    catalogs.push_back("CatalogFile.NTx86 = jivfyk86.cat");
    if (spec.amd64_catalog) catalogs.push_back("CatalogFile.NTamd64 = jivfyk64.cat");
  } else {
    catalogs.push_back("CatalogFile = jivfyk.cat");
  }
  for (const std::string& line : catalogs) {
    const std::string name = line.substr(line.find("= ") + 2);
    write_text(spec.output / name, "Jiv driver package catalog\r\n" + joined_lines(catalog_listing) + "\r\n");
  }

  const std::string main_files = "DriverFile = jivfyk.dll\r\nConfigFile = jivfykpui.dll\r\nDataFile = " +
                                 definition + "\r\nHelpFile = " + kHelpFile;
  const TemplateValues values{
      {"PACKAGE_TITLE", std::string("Jiv FYK printer driver package, ") +
                            (spec.layout == Layout::multi ? "x86 and x64" : package_platforms.front().title)},
      {"CLASS", spec.inf_class},
      {"PROVIDER_LINE", spec.provider ? "Provider = %Provider%" : ""},
      {"CATALOG_LINES", joined_lines(catalogs)},
      {"DRIVER_VER", spec.driver_ver.empty() ? spec.date + "," + version : spec.driver_ver},
      {"MANUFACTURER_DECORATIONS", spec.layout == Layout::x86 ? ", NTx86" : ", NTamd64"},
      {"HELP_FILE", kHelpFile},
      {"INSTALL_MAIN_FILES", spec.data_section ? "DataSection = JIVFYK_DATA" : main_files},
      {"DATA_SECTION", spec.data_section ? "[JIVFYK_DATA]\r\n" + main_files + "\r\n" : ""},
      {"DRIVER_FILE_LINES", file_section_lines(files, 1)},
      {"LANGUAGE_FILE_LINES", file_section_lines(files, 2)},
      {"OEM_URLS_SECTION", spec.oem_urls ? "[OEM URLS]\r\n\"http://jiv.invalid/support\"\r\n" : ""},
      {"DISK_DESCRIPTION", disk_description(spec.family)}};
  std::string inf = expand_template(read_text(spec.inf_template), values, architecture_values);
  // The template is kept with Unix line ends; the INF gets Windows ones.
  std::string crlf;
  for (std::size_t i = 0; i < inf.size(); ++i) {
    if (inf[i] == '\n' && (i == 0 || inf[i - 1] != '\r')) crlf += '\r';
    crlf += inf[i];
  }
  write_text(spec.output / "oemsetup.inf", crlf);
}

}  // namespace driver_package
