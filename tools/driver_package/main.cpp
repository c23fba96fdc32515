// drvpackage: makes a driver package folder from the build's deliverables.
//   drvpackage --output DIR --deliverables DIR --definition FILE --template FILE --layout x86|x64|multi
//              --model NAME [--model NAME ...] [--version A.B.C.D] [--date MM/DD/YYYY] [--driver-ver TEXT]
//              [--family fyk|fyk2|postscript|other] [--data-section] [--stand-ins]
//              [--class TEXT] [--no-provider] [--no-amd64-catalog] [--no-oem-urls] [--no-lptenum]
//              [--unlisted-file NAME ...] [--missing-file NAME ...]
// --version stamps the package's jivfykid.dll and is the DriverVer version (without it, the built
// jivfykid.dll's product version); the options after --stand-ins make the broken packages the setup's tests
// read (a class other than "Printer", no provider, only the x86 catalog key, no [OEM URLS], models without
// "LPTENUM\" ids, a copied file missing from the source-disk files, a listed file missing from the package).

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "inf_template.h"
#include "package_spec.h"
#include "version_tree.h"

namespace {

using driver_package::PackageSpec;

template <class Value>
Value choice(const std::string& text, const std::map<std::string, Value>& choices, const char* option) {
  const auto found = choices.find(text);
  if (found == choices.end()) throw std::invalid_argument(std::string("unknown value of ") + option + ": " + text);
  return found->second;
}

PackageSpec parse_options(int argc, char** argv) {
  PackageSpec spec;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
      return argv[++i];
    };
    if (option == "--output") spec.output = value();
    else if (option == "--deliverables") spec.deliverables = value();
    else if (option == "--definition") spec.definition = value();
    else if (option == "--template") spec.inf_template = value();
    else if (option == "--layout")
      spec.layout = choice<driver_package::Layout>(value(), {{"x86", driver_package::Layout::x86},
                                                             {"x64", driver_package::Layout::x64},
                                                             {"multi", driver_package::Layout::multi}}, "--layout");
    else if (option == "--family")
      spec.family = choice<driver_package::Family>(value(), {{"fyk", driver_package::Family::fyk},
                                                             {"fyk2", driver_package::Family::fyk2},
                                                             {"postscript", driver_package::Family::postscript},
                                                             {"other", driver_package::Family::other}}, "--family");
    else if (option == "--model") spec.models.push_back(value());
    else if (option == "--version") spec.version = value();
    else if (option == "--date") spec.date = value();
    else if (option == "--driver-ver") spec.driver_ver = value();
    else if (option == "--class") spec.inf_class = value();
    else if (option == "--data-section") spec.data_section = true;
    else if (option == "--stand-ins") spec.stand_ins = true;
    else if (option == "--no-provider") spec.provider = false;
    else if (option == "--no-amd64-catalog") spec.amd64_catalog = false;
    else if (option == "--no-oem-urls") spec.oem_urls = false;
    else if (option == "--no-lptenum") spec.lptenum_ids = false;
    else if (option == "--unlisted-file") spec.unlisted_files.push_back(value());
    else if (option == "--missing-file") spec.missing_files.push_back(value());
    else throw std::invalid_argument("unknown option " + option);
  }
  if (spec.output.empty() || spec.deliverables.empty() || spec.definition.empty() || spec.inf_template.empty()) {
    throw std::invalid_argument("--output, --deliverables, --definition and --template are needed");
  }
  if (!spec.version.empty() && !version_stamp::parse_version(spec.version)) {
    throw std::invalid_argument("not a version: " + spec.version);
  }
  return spec;
}

}  // namespace

int main(int argc, char** argv) {
  PackageSpec spec;
  try {
    spec = parse_options(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "drvpackage: %s (see the head of tools/driver_package/main.cpp)\n", error.what());
    return 2;
  }
  try {
    driver_package::write_package(spec);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "drvpackage: %s\n", error.what());
    return 1;
  }
  return 0;
}
