#pragma once
// PCL escape sequences and PCL raster graphics as the printer reads them, for checking the driver's output.
// An escape sequence is ESC and one character (two-character form, e.g. ESC E), or ESC, a parameterised
// character ('!' to '/'), a group character ('`' to '~', absent for ESC%), then value-parameter pairs: a value
// field (sign, digits, point) and a parameter character, lower case when another pair follows (combined form
// "ESC*b5m120W"), upper case at the end. Data commands carry as many bytes as their value says.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print_decoders/decode_error.h"

namespace motor_testing {

struct PclCommand {
  char parameterised = 0;  // '*', '&', '%' ...; 0 for a two-character escape
  char group = 0;          // 'r' of ESC*r...; 0 when there is none
  std::string value;       // the value field as written: "1", "-12345", "+32767", "" when empty
  char parameter = 0;      // upper case; for a two-character escape its character
  std::string data;        // the bytes a data command carries
  std::size_t offset = 0;  // where its escape sequence begins in the stream

  // The value as an integer (the fraction cut off); 0 for an empty field.
  std::int64_t Number() const;
  bool HasSign() const { return !value.empty() && (value[0] == '+' || value[0] == '-'); }
  // The command's name without its value: "*rA", "%A", "&aH", "E".
  std::string Name() const;
  // The command as written with its value (data left out): "*r1A", "%-12345X".
  std::string Text() const;
};

// Parses the escape sequence at stream[position] (an ESC), appending one command per value-parameter pair;
// answers the position after it.
std::size_t ParseEscape(std::string_view stream, std::size_t position, std::vector<PclCommand>* commands);

// Every escape sequence of a stream that holds nothing else (bytes between sequences are an error).
std::vector<PclCommand> ParsePcl(std::string_view stream);

// How raster rows are laid out: pixel-encoded (one plane, bits per pixel) or plane-encoded (one bit per pixel
// in each plane), with the palette for indexed data.
struct RasterFormat {
  int encoding = 0;          // 0 indexed by plane, 1 indexed by pixel, 2 direct by plane, 3 direct by pixel
  int bits_per_pixel = 1;    // per plane for the plane encodings
  int planes = 1;
  int colour_space = 0;      // 0 RGB, 1 CMY (simple colour -3 and -4 give CMY(K))
  std::array<std::array<std::uint8_t, 3>, 256> palette{};  // red, green, blue per index
};

// One decoded raster row. Its place: `page` counts page breaks the decoder was told of, `origin` counts PCL
// entries at the HP-GL/2 pen (ESC%1A) on that page, `y` is the row cursor from that origin (rows and moves).
struct RasterRow {
  int page = 0;
  int origin = 0;
  std::int64_t y = 0;
  std::int64_t x_decipoints = 0;  // the horizontal cursor (ESC&a#H) when the block started
  int block = 0;                  // the raster graphics block (ESC*r#A) it belongs to, from 0
  int method = 0;                 // the transfer's compression method (5: the row came from an adaptive block)
  int format = 0;                 // index into RasterDecoder::formats()
  std::int32_t width = 0;         // pixels
  std::vector<std::string> planes;
};

struct RasterBlock {
  int page = 0;
  int origin = 0;
  std::int64_t first_y = 0;
  int start_mode = 0;          // the value of ESC*r#A
  std::int32_t width = 0;      // ESC*r#S in force
  std::int64_t height = -1;    // ESC*r#T in force, -1 when none was given
  std::int64_t rows = 0;       // rows it received
  bool ended = false;          // closed by ESC*rB or ESC*rC
};

// Follows raster graphics through a sequence of PCL commands: raster width and height, start and end, Y
// offsets, compression methods 0 to 5 (5 adaptive: entries of a method byte, a big-endian 2-byte count and
// the data; 4 empty rows, 5 duplicate rows; the seed is cleared at each block) and the driver's block method
// 4 (one transfer of unencoded rows after the pixel width as 4 big-endian bytes), configure image data
// (ESC*v6W), simple colour (ESC*r#U) and palette entries (ESC*v#a#b#c#I).
class RasterDecoder {
 public:
  RasterDecoder();
  void Process(const PclCommand& command);
  // A new page: the row cursor returns to the top.
  void StartPage();

  const std::vector<RasterRow>& rows() const { return rows_; }
  const std::vector<RasterBlock>& blocks() const { return blocks_; }
  const std::vector<RasterFormat>& formats() const { return formats_; }
  std::int64_t cursor_y() const { return y_; }

 private:
  RasterFormat& EditFormat();
  std::size_t PlaneBytes(std::int32_t width) const;
  void MoveRows(std::int64_t rows, std::size_t offset);
  void ClearSeeds();
  void Transfer(const PclCommand& command, bool last_plane);
  void TransferAdaptive(const PclCommand& command);
  void TransferBlockOfRows(const PclCommand& command);
  void AddRow(std::vector<std::string> planes, int method, std::int32_t width);
  RasterBlock& OpenBlock();
  std::string DecodePlane(int method, std::string_view data, std::size_t plane, std::size_t offset);

  std::vector<RasterRow> rows_;
  std::vector<RasterBlock> blocks_;
  std::vector<RasterFormat> formats_;
  bool format_used_ = false;
  int page_ = 0;
  int origin_ = 0;
  std::int64_t y_ = 0;
  std::int64_t x_decipoints_ = 0;
  std::int32_t width_ = 0;
  std::int64_t height_ = -1;
  int method_ = 0;
  bool in_block_ = false;
  std::vector<std::string> seeds_;
  std::vector<std::string> pending_planes_;  // planes of the row being sent with ESC*b#V
  std::array<std::uint8_t, 3> palette_colour_{};
};

// A 24-bit picture of decoded rows for pixel comparisons: red, green, blue per pixel, white where no row
// lands. Rows are placed at their `y` and column 0; only rows of the given page and origin are drawn.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of width * 3 bytes
  std::array<std::uint8_t, 3> At(int x, int y) const;
};
RgbImage RenderRaster(const RasterDecoder& raster, int width, int height, int page = 0, int origin = 0);
// The colour of one pixel of a decoded row.
std::array<std::uint8_t, 3> PixelColour(const RasterRow& row, const RasterFormat& format, int x);

}  // namespace motor_testing
