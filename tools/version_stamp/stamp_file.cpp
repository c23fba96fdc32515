#include "stamp_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/resource_format.h"
#include "elf_section.h"

namespace version_stamp {
namespace {

namespace fmt = winplat::rsrc;

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION

std::size_t align(std::size_t offset, std::size_t boundary) { return (offset + boundary - 1) / boundary * boundary; }

std::vector<std::uint8_t> read_image(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw StampError("cannot read " + file.string());
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The resource blob of a module: its entries, where their data starts and each entry's data.
struct Blob {
  fmt::BlobHeader header;
  std::vector<fmt::BlobEntry> entries;
  std::size_t data_start;
  std::vector<std::vector<std::uint8_t>> data;
};

Blob read_blob(const std::uint8_t* bytes, std::size_t room) {
  Blob blob;
  if (room < sizeof blob.header) throw StampError("malformed resource blob");
  std::memcpy(&blob.header, bytes, sizeof blob.header);
  const std::uint32_t size = blob.header.total_size;
  if (std::memcmp(blob.header.magic, fmt::kMagic, sizeof blob.header.magic) != 0 || size > room ||
      size < sizeof blob.header || blob.header.entry_count > (size - sizeof blob.header) / sizeof(fmt::BlobEntry)) {
    throw StampError("malformed resource blob");
  }
  blob.entries.resize(blob.header.entry_count);
  std::memcpy(blob.entries.data(), bytes + sizeof blob.header, blob.entries.size() * sizeof(fmt::BlobEntry));
  blob.data_start = size;
  for (const fmt::BlobEntry& entry : blob.entries) {
    if (entry.data_offset > size || entry.data_size > size - entry.data_offset) {
      throw StampError("malformed resource blob");
    }
    blob.data_start = std::min<std::size_t>(blob.data_start, entry.data_offset);
    blob.data.emplace_back(bytes + entry.data_offset, bytes + entry.data_offset + entry.data_size);
  }
  return blob;
}

// The blob of the module file's resource section, and where it lies.
std::pair<Blob, SectionPlace> module_blob(const std::vector<std::uint8_t>& image, const std::filesystem::path& file) {
  const auto place = find_section(image, fmt::kBlobSection);
  if (!place) throw StampError(file.string() + " is no module with resources");
  return {read_blob(image.data() + place->offset, place->size), *place};
}

// Writes the blob again in its own size, which the loaded module's symbol holds (a stamp that shrinks a text
// leaves zeros at the end, so that a later one has the same room): the entries and names stay where they are,
// all data is laid out again in entry order, each piece 8-aligned.
void write_blob(Blob& blob, std::uint8_t* bytes) {
  const std::size_t room = blob.header.total_size;
  std::vector<std::uint8_t> laid_out;
  std::size_t at = blob.data_start;
  for (std::size_t i = 0; i < blob.entries.size(); ++i) {
    at = align(at, fmt::kDataAlignment);
    blob.entries[i].data_offset = static_cast<std::uint32_t>(at);
    blob.entries[i].data_size = static_cast<std::uint32_t>(blob.data[i].size());
    laid_out.resize(at - blob.data_start);
    laid_out.insert(laid_out.end(), blob.data[i].begin(), blob.data[i].end());
    at += blob.data[i].size();
  }
  if (at > room) {
    throw StampError("the new version texts need " + std::to_string(at - room) +
                     " bytes more than the file's resources have room for");
  }
  std::memcpy(bytes + sizeof blob.header, blob.entries.data(), blob.entries.size() * sizeof(fmt::BlobEntry));
  std::fill(bytes + blob.data_start, bytes + room, std::uint8_t{0});
  std::copy(laid_out.begin(), laid_out.end(), bytes + blob.data_start);
}

}  // namespace

std::string product_version(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> image = read_image(file);
  const Blob blob = module_blob(image, file).first;
  for (std::size_t i = 0; i < blob.entries.size(); ++i) {
    if (blob.entries[i].type != kVersionType) continue;
    if (auto text = version_text(read_version_tree(blob.data[i]), u"ProductVersion")) return *text;
  }
  throw StampError(file.string() + " has no product version");
}

void stamp_file(const std::filesystem::path& file, const FourPartVersion& file_version,
                const FourPartVersion& product_version) {
  std::vector<std::uint8_t> image = read_image(file);
  try {
    auto [blob, section] = module_blob(image, file);
    bool stamped = false;
    for (std::size_t i = 0; i < blob.entries.size(); ++i) {
      if (blob.entries[i].type != kVersionType) continue;
      VersionNode root = read_version_tree(blob.data[i]);
      stamp_versions(root, file_version, product_version);
      blob.data[i] = write_version_tree(root);
      stamped = true;
    }
    if (!stamped) throw StampError("the file has no version resource");
    write_blob(blob, image.data() + section.offset);
  } catch (const StampError& error) {
    throw StampError(file.string() + ": " + error.what());
  }
  // The new bytes go to a file beside it that then replaces it, so a failed write leaves the module whole.
  const std::filesystem::path temporary = file.string() + ".stamping";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) throw StampError("cannot write " + temporary.string());
  }
  std::error_code ec;
  std::filesystem::permissions(temporary, std::filesystem::status(file, ec).permissions(), ec);
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw StampError("cannot replace " + file.string());
  }
}

}  // namespace version_stamp
