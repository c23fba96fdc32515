// What an INF file says about its package: class, provider, catalogs, architecture, version, family and
// vendor address.

#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"
#include "setup_text.h"
#include "version_text.h"

namespace {

// The family the description of the package's first disk names; 0 for a package of no family of this setup.
std::int32_t FamilyOfDisk(std::u16string_view description) {
  // Checked in this order, so a description holding more than one of these texts takes the family
  // of the first one found. A description with none of them gives 0, and GetInstalledPackageList
  // leaves such a package out.
  if (Contains(description, u"FYK_")) return 1;
  if (Contains(description, u"FYK2_")) return 3;
  if (Contains(description, u"Jiv PostScript Driver")) return 2;
  return 0;
}

}  // namespace

bool CPackageServices::ArgumentsGiven(const WCHAR* infPath, bool othersGiven) {
  const bool given = infPath && *infPath && othersGiven;
  lastError_ = given ? kPackageNoError : kPackageMissingArgument;
  return given;
}

bool CPackageServices::Opened(const OpenInfFile& inf) {
  if (inf.IsOpen()) {
    lastError_ = kPackageNoError;
  } else if (inf.OutOfMemory()) {
    lastError_ = kPackageNoMemory;
  } else {
    // The cases are tried in order: running out of memory wins over the file being unreadable now,
    // which wins over the plain failure to open.
    lastError_ = inf.UnreadableForNow() ? kPackageInfUnreadableNow : kPackageInfNotOpened;
  }
  return inf.IsOpen();
}

Owned<CPackage> CPackageServices::ReadPackageInformation(HINF inf) {
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<CPackage> {
    // The reader writes into lastError_ when a line cannot be read. fail relies on this, and on
    // Opened having set kPackageNoError, so that kPackageNoError here means every line so far was
    // read.
    InfReader read(inf, lastError_);
    // A step whose line could be read but does not serve reports its own number; a line that cannot be read
    // keeps the reader's.
    const auto fail = [&](PackageServicesError number) {
      if (lastError_ == kPackageNoError) lastError_ = number;
      return Owned<CPackage>();
    };

    const auto infClass = read.Value(u"VERSION", u"CLASS");
    // The class is compared with TextsMatch, so a CLASS written as Printer passes as well.
    if (!infClass || !TextsMatch(infClass->c_str(), u"PRINTER")) return fail(kPackageNotPrinterClass);
    const auto provider = read.Value(u"VERSION", u"PROVIDER");
    if (!provider || provider->empty()) return fail(kPackageNoProvider);

    std::vector<std::u16string> catalogs;
    // A plain CATALOGFILE wins. Only without one must both the NTx86 and NTamd64 entries be
    // present, and that count of two later marks the package as multi-platform.
    if (auto single = read.Value(u"VERSION", u"CATALOGFILE")) {
      catalogs.push_back(std::move(*single));
    } else {
      for (const char16_t* key : {u"CATALOGFILE.NTx86", u"CATALOGFILE.NTamd64"}) {
        auto catalog = read.Value(u"VERSION", key);
        if (!catalog) return fail(kPackageEntryMissing);
        catalogs.push_back(std::move(*catalog));
      }
    }
    for (const std::u16string& catalog : catalogs) {
      if (catalog.empty()) return fail(kPackageEntryMissing);
    }
    const bool multiPlatform = catalogs.size() == 2;

    std::int32_t architecture = kPackageOwnArchitecture;
    if (!multiPlatform) {
      // Only a package of one platform reads its MANUFACTURER line; a multi-platform one keeps
      // kPackageOwnArchitecture.
      const auto manufacturer = read.Value(u"MANUFACTURER", u"");
      if (!manufacturer || manufacturer->empty()) return fail(kPackageEntryMissing);
      architecture = ManufacturerLine(*manufacturer).PackageArchitecture();
    }

    const auto driverVer = read.Value(u"VERSION", u"DRIVERVER");
    if (!driverVer) return fail(kPackageEntryMissing);
    const auto versionPart = AfterFirstComma(*driverVer);
    const std::u16string dateText(versionPart ? BeforeFirstComma(*driverVer) : *driverVer);
    const std::u16string versionText(versionPart ? *versionPart : *driverVer);
    VersionRecord version{};
    if (versionPart) ReadVersionText(versionText.c_str(), version);

    // A multi-platform package looks for its first disk in the x86 form of SOURCEDISKSNAMES. It
    // then tries the fallback section when the decorated one yields no line.
    const SourceDiskSection disks = SourceDiskSectionOf(u"SOURCEDISKSNAMES", multiPlatform ? kX86 : architecture);
    auto firstDisk = read.Value(disks.decorated, u"");
    if (!firstDisk && disks.fallback) firstDisk = read.Value(*disks.fallback, u"");
    if (!firstDisk) return fail(kPackageEntryMissing);

    const auto vendorAddress = read.Value(u"OEM URLS", u"");
    // Only the line's presence is required; an empty vendor address is kept.
    if (!vendorAddress) return fail(kPackageEntryMissing);

    Owned<CPackage> package(new CPackage());
    package->SetProvider(provider->c_str());
    package->SetDriverVersion(version);
    package->SetDriverVersionText(versionText.c_str());
    package->SetDriverDate(dateText.c_str());
    for (const std::u16string& catalog : catalogs) package->AddCatalogFile(catalog.c_str());
    package->SetFamily(FamilyOfDisk(BeforeFirstComma(*firstDisk)));
    package->SetMultiPlatform(multiPlatform);
    package->SetArchitecture(architecture);
    package->SetOemUrl(vendorAddress->c_str());
    return package;
  });
}
