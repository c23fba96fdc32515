/*
 * Turns the PCL raster commands handed over by the print-data decoder into RasterRow records. Rows
 * are grouped into blocks and tagged with their page, their origin and the raster format in force
 * when they were decoded. Formats form a history: once a row uses the latest format, editing that
 * format makes a copy first, so each row's format index still describes it. Each plane is
 * decompressed against its own seed row, which the delta-row method needs. Seeds are reset when
 * rows are skipped, a block opens, a page starts or the format changes. The planes of one row
 * collect until the command marked as the last plane arrives.
 */
#include <utility>

#include "print_decoders/pcl_decoder.h"
#include "print_decoders/row_decompression.h"

namespace motor_testing {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// The printer's palettes before any entry is set: eight colours for three planes of red, green and blue (or
// cyan, magenta and yellow), white and black for one bit, black for the rest.
void SetDefaultPalette(RasterFormat* format, int bits_per_index) {
  // Every entry starts black.
  format->palette.fill(Colour{0, 0, 0});
  if (bits_per_index == 3) {
    for (int index = 0; index < 8; ++index) {
      // Index bit 0 drives red, bit 1 green and bit 2 blue, so index 5 is (255, 0, 255).
      const auto on = [&](int bit) -> std::uint8_t { return (index >> bit) & 1 ? 255 : 0; };
      Colour colour{on(0), on(1), on(2)};
      // Colour space 1 inverts every entry, which makes index 0 white and index 7 black.
      if (format->colour_space == 1)
        for (auto& c : colour) c = static_cast<std::uint8_t>(255 - c);
      format->palette[static_cast<std::size_t>(index)] = colour;
    }
    return;
  }
  // For any other depth only index 0 is white, so with one bit 0 prints white and 1 prints black.
  format->palette[0] = Colour{255, 255, 255};
}

// Reads the bytes most significant first: the two bytes 1, 2 give 258, and no bytes give 0.
// Callers pass two or four bytes.
std::uint32_t BigEndian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<std::uint8_t>(c);
  return value;
}

}  // namespace

// Starting with one format means formats_.back() is valid from the first command on.
RasterDecoder::RasterDecoder() {
  formats_.emplace_back();
  SetDefaultPalette(&formats_.back(), 1);
}

// Copy-on-write: several edits made before the next row all change the same copy.
RasterFormat& RasterDecoder::EditFormat() {
  if (format_used_) {
    formats_.push_back(formats_.back());
    format_used_ = false;
  }
  return formats_.back();
}

// Width 10 at 1 bit per pixel gives (10 + 7) / 8 = 2 bytes; at 24 bits it gives 30 bytes.
std::size_t RasterDecoder::PlaneBytes(std::int32_t width) const {
  const auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(formats_.back().bits_per_pixel);
  return (bits + 7) / 8;
}

// One zeroed seed per plane of the latest format, each sized for the current raster width.
void RasterDecoder::ClearSeeds() {
  seeds_.assign(static_cast<std::size_t>(formats_.back().planes), std::string(PlaneBytes(width_), '\0'));
}

// Any open block is left without being marked as ended, and a partly sent row is dropped.
void RasterDecoder::StartPage() {
  ++page_;
  origin_ = 0;
  y_ = 0;
  x_decipoints_ = 0;
  in_block_ = false;
  pending_planes_.clear();
  ClearSeeds();
}

// Rows are skipped by moving y. The seeds are zeroed, so a delta row after the gap is built from
// zeros.
void RasterDecoder::MoveRows(std::int64_t rows, std::size_t offset) {
  if (!pending_planes_.empty()) throw DecodeError(offset, "Y offset inside a row of several planes");
  y_ += rows;
  ClearSeeds();
}

// The returned reference holds only until another block is added.
RasterBlock& RasterDecoder::OpenBlock() {
  in_block_ = true;
  pending_planes_.clear();
  ClearSeeds();
  RasterBlock block;
  block.page = page_;
  block.origin = origin_;
  block.first_y = y_;
  block.width = width_;
  block.height = height_;
  blocks_.push_back(block);
  return blocks_.back();
}

// y is post-incremented, so each row takes the next line. The row points to the last block, and
// callers make sure a block exists. Marking the format as used makes the next format edit copy it.
void RasterDecoder::AddRow(std::vector<std::string> planes, int method, std::int32_t width) {
  RasterRow row;
  row.page = page_;
  row.origin = origin_;
  row.y = y_++;
  row.x_decipoints = x_decipoints_;
  row.block = static_cast<int>(blocks_.size()) - 1;
  row.method = method;
  row.format = static_cast<int>(formats_.size()) - 1;
  row.width = width;
  row.planes = std::move(planes);
  rows_.push_back(std::move(row));
  format_used_ = true;
  ++blocks_.back().rows;
}

// The result replaces this plane's seed, so a method 3 row changes the previous row of the same
// plane, whatever method decoded that row. The seed is first resized to the current row length so
// that a width change cannot leave it short.
std::string RasterDecoder::DecodePlane(int method, std::string_view data, std::size_t plane, std::size_t offset) {
  const std::size_t row_bytes = PlaneBytes(width_);
  std::string& seed = seeds_[plane];
  seed.resize(row_bytes, '\0');
  switch (method) {
    case 0:
      seed = DecodeUnencoded(data, row_bytes, offset);
      break;
    case 1:
      seed = DecodeRunLength(data, row_bytes, offset);
      break;
    case 2:
      seed = DecodePackBits(data, row_bytes, offset);
      break;
    case 3:
      seed = ApplyDeltaRow(data, seed, offset);
      break;
    default:
      throw DecodeError(offset, "row compression method " + std::to_string(method));
  }
  return seed;
}

void RasterDecoder::Transfer(const PclCommand& command, bool last_plane) {
  if (!in_block_) {
    // Raster data without a start command still gets a block, marked with start mode -1.
    OpenBlock().start_mode = -1;  // the printer starts raster graphics on its own
  }
  // Method 4 carries its own width, so it is handled before the width check.
  if (method_ == 4) return TransferBlockOfRows(command);
  if (width_ <= 0) throw DecodeError(command.offset, "raster data before a raster width");
  if (method_ == 5) return TransferAdaptive(command);
  const std::size_t planes = static_cast<std::size_t>(formats_.back().planes);
  // Rebuilds the seeds if their count no longer matches the format's planes.
  if (seeds_.size() != planes) ClearSeeds();
  // The plane index is the number of planes already waiting: *bV adds one and waits, while *bW
  // adds one and completes the row.
  const std::size_t plane = pending_planes_.size();
  if (plane >= planes) throw DecodeError(command.offset, "more raster planes than configured");
  pending_planes_.push_back(DecodePlane(method_, command.data, plane, command.offset));
  if (!last_plane) return;
  // Planes not sent are zero, and so are their seeds.
  for (std::size_t p = pending_planes_.size(); p < planes; ++p) {
    seeds_[p].assign(PlaneBytes(width_), '\0');
    pending_planes_.push_back(seeds_[p]);
  }
  AddRow(std::move(pending_planes_), method_, width_);
  pending_planes_.clear();
}

// One transfer carries many rows. Each entry is a kind byte followed by a two-byte big-endian
// count. Kinds 0 to 3 decode the next count bytes as one row with that method, kind 4 adds count
// blank rows, and kind 5 repeats the previous row count times. The entry 4, 0, 3 therefore adds
// three zero rows. Seeds are cleared before and after, so these rows share nothing with
// neighbouring transfers.
void RasterDecoder::TransferAdaptive(const PclCommand& command) {
  if (formats_.back().planes != 1) throw DecodeError(command.offset, "adaptive compression with several planes");
  const std::string_view data = command.data;
  ClearSeeds();
  std::size_t i = 0;
  while (i < data.size()) {
    if (data.size() - i < 3) throw DecodeError(command.offset, "adaptive entry cut short");
    const int kind = static_cast<std::uint8_t>(data[i]);
    const std::uint32_t count = BigEndian(data.substr(i + 1, 2));
    i += 3;
    if (kind <= 3) {
      if (count > data.size() - i) throw DecodeError(command.offset, "adaptive row runs past the block");
      AddRow({DecodePlane(kind, data.substr(i, count), 0, command.offset)}, 5, width_);
      i += count;
    } else if (kind == 4) {
      seeds_[0].assign(PlaneBytes(width_), '\0');
      for (std::uint32_t r = 0; r < count; ++r) AddRow({seeds_[0]}, 5, width_);
    } else if (kind == 5) {
      seeds_[0].resize(PlaneBytes(width_), '\0');
      for (std::uint32_t r = 0; r < count; ++r) AddRow({seeds_[0]}, 5, width_);
    } else {
      throw DecodeError(command.offset, "adaptive entry of kind " + std::to_string(kind));
    }
  }
  ClearSeeds();
}

// Four big-endian bytes give the pixel width, followed by uncompressed rows of PlaneBytes(width)
// bytes each. At width 16 and 1 bit, six bytes of pixels make three rows. The width is recorded on
// each row instead of the configured width.
void RasterDecoder::TransferBlockOfRows(const PclCommand& command) {
  if (formats_.back().planes != 1) throw DecodeError(command.offset, "a block of rows with several planes");
  if (command.data.size() < 4) throw DecodeError(command.offset, "a block of rows without its pixel width");
  const auto width = static_cast<std::int32_t>(BigEndian(std::string_view(command.data).substr(0, 4)));
  const std::size_t row_bytes = PlaneBytes(width);
  const std::size_t bytes = command.data.size() - 4;
  if (row_bytes == 0 || bytes % row_bytes != 0)
    throw DecodeError(command.offset, std::to_string(bytes) + " bytes are no whole rows of " +
                                          std::to_string(row_bytes) + " bytes");
  for (std::size_t at = 4; at < command.data.size(); at += row_bytes) {
    seeds_.assign(1, command.data.substr(at, row_bytes));
    AddRow({seeds_[0]}, 4, width);
  }
}

// Commands not named here change nothing.
void RasterDecoder::Process(const PclCommand& command) {
  const std::string name = command.Name();
  if (name == "E") {
    StartPage();
    method_ = 0;
  } else if (name == "%A") {
    // Rows after a new origin count from y 0 again, so RenderRaster can draw each origin apart.
    if (command.Number() == 1) {  // at the HP-GL/2 pen: a new origin
      ++origin_;
      y_ = 0;
      x_decipoints_ = 0;
    }
  } else if (name == "*rS") {
    width_ = static_cast<std::int32_t>(command.Number());
  } else if (name == "*rT") {
    height_ = command.Number();
  } else if (name == "*rA") {
    // Start mode 0 also returns x to the left edge.
    OpenBlock().start_mode = static_cast<int>(command.Number());
    if (command.Number() == 0) x_decipoints_ = 0;
  } else if (name == "*rB" || name == "*rC") {
    if (!pending_planes_.empty()) throw DecodeError(command.offset, "raster ends inside a row of several planes");
    // *rB keeps the compression method, while *rC resets it to 0.
    if (in_block_) blocks_.back().ended = true;
    in_block_ = false;
    if (name == "*rC") method_ = 0;
  } else if (name == "*rU") {
    const std::int64_t kind = command.Number();
    // 1 is one plane, 3 is three planes in colour space 0, and -3 is three planes in inverted
    // colour space 1.
    if (kind != 1 && kind != 3 && kind != -3) throw DecodeError(command.offset, "simple colour " + command.value);
    RasterFormat& format = EditFormat();
    format.encoding = 0;
    format.bits_per_pixel = 1;
    format.planes = kind == 1 ? 1 : 3;
    format.colour_space = kind < 0 ? 1 : 0;
    SetDefaultPalette(&format, format.planes);
    ClearSeeds();
  } else if (name == "*vW") {
    // Byte 0 is the colour space, byte 1 the encoding, byte 2 the bits per index, and bytes 3 to 5
    // the bits of each primary.
    if (command.data.size() < 6) throw DecodeError(command.offset, "image configuration of fewer than 6 bytes");
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(command.data[static_cast<std::size_t>(i)]); };
    RasterFormat& format = EditFormat();
    format.colour_space = byte(0);
    format.encoding = byte(1);
    if (format.encoding > 3) throw DecodeError(command.offset, "pixel encoding " + std::to_string(format.encoding));
    const int bits_per_index = byte(2);
    const bool by_plane = format.encoding == 0 || format.encoding == 2;
    // Encoding 0 gives one one-bit plane per index bit, 1 gives one plane of packed indices, 2
    // gives three one-bit planes, and 3 gives one plane whose pixel is the sum of the primary
    // bits. For example, encoding 1 with 8 bits per index gives one plane at 8 bits per pixel.
    format.planes = format.encoding == 0 ? bits_per_index : format.encoding == 2 ? 3 : 1;
    format.bits_per_pixel = by_plane ? 1 : format.encoding == 1 ? bits_per_index : byte(3) + byte(4) + byte(5);
    if (format.planes <= 0 || format.bits_per_pixel <= 0)
      throw DecodeError(command.offset, "image configuration without bits");
    SetDefaultPalette(&format, bits_per_index);
    ClearSeeds();
  } else if (name == "*vA" || name == "*vB" || name == "*vC") {
    // *vA, *vB and *vC set components 0, 1 and 2 of the colour held for the next *vI.
    palette_colour_[static_cast<std::size_t>(command.parameter - 'A')] =
        static_cast<std::uint8_t>(command.Number());
  } else if (name == "*vI") {
    const std::int64_t index = command.Number();
    if (index < 0 || index > 255) throw DecodeError(command.offset, "palette index " + command.value);
    EditFormat().palette[static_cast<std::size_t>(index)] = palette_colour_;
    // Each stored entry returns the held colour to black.
    palette_colour_ = {0, 0, 0};
  } else if (name == "*bM") {
    const std::int64_t method = command.Number();
    if (method < 0 || method > 5) throw DecodeError(command.offset, "compression method " + command.value);
    method_ = static_cast<int>(method);
  } else if (name == "*bY") {
    MoveRows(command.Number(), command.offset);
  } else if (name == "*bV" || name == "*bW") {
    Transfer(command, command.parameter == 'W');
  } else if (name == "&aH") {
    // A signed value moves x relative to where it is; an unsigned value sets x.
    x_decipoints_ = command.HasSign() ? x_decipoints_ + command.Number() : command.Number();
  }
}

}  // namespace motor_testing
