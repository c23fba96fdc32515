#pragma once
// HP-GL/2 as the printer reads it, for checking the driver's output. A command is a two-letter mnemonic
// (either case) with parameters: numbers, quoted texts, separated by commas or blanks, ended by ";" or by
// the next mnemonic. Labels (LB) run to the label terminator (ETX unless DT set another). PE carries
// flags and base-64 encoded numbers: bytes 63..126 are continuing digits and 191..254 final digits, least
// significant first; the low bit of the number is its sign; "<" makes the next point a pen-up move, "="
// absolute, ":" selects a pen; points are otherwise relative pen-down draws. Base 32 ("7") and fractional
// coordinates (">" with a non-zero value) are not supported and fail.
//
// DecodePrintData reads a whole job: HP-GL/2, PCL escape sequences in and between it (handed to the PCL
// decoder and its raster decoder), and any other bytes (job header, PCL-mode text) as text items.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print_decoders/decode_error.h"
#include "print_decoders/pcl_decoder.h"

namespace motor_testing {

struct HpglPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const HpglPoint&, const HpglPoint&) = default;
};

// One point of a PE command as sent, and the pen position it led to.
struct EncodedPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool pen_up = false;
  bool absolute = false;
  HpglPoint position;
};

struct HpglCommand {
  std::string mnemonic;              // upper case
  std::string parameters;            // the bytes after the mnemonic up to its end, ";" left out
  std::vector<double> numbers;       // numeric parameters in order
  std::vector<std::string> texts;    // quoted texts; the label of LB; the terminator of DT; the character of SM
  std::vector<EncodedPoint> points;  // PE only
  std::int64_t pen = -1;             // PE only: the pen selected with ":", -1 when none
  std::size_t offset = 0;
};

// Decodes one base-64 encoded number at text[*position] (signed: low bit the sign), moving past it.
std::int64_t DecodeEncodedNumber(std::string_view text, std::size_t* position, bool is_signed = true);

struct Polyline {
  std::int64_t pen = 0;
  std::vector<HpglPoint> points;  // the first is where the pen went down
};

struct BezierCurve {
  HpglPoint start;
  HpglPoint controls[2];
  HpglPoint end;
};

struct PrintItem {
  enum class Kind { kHpgl, kPcl, kText };
  Kind kind;
  std::size_t index;  // into PrintData::hpgl, pcl or texts
};

struct PrintData {
  std::vector<HpglCommand> hpgl;
  std::vector<PclCommand> pcl;
  std::vector<std::string> texts;
  std::vector<PrintItem> items;  // everything in stream order
  std::vector<Polyline> polylines;
  std::vector<BezierCurve> curves;
  RasterDecoder raster;

  // Every item in order as a short text: an HP-GL/2 command as mnemonic and parameters ("PC1,255,0,-5";
  // "PE" alone), a PCL command as "ESC" and its text ("ESC*r1A", data left out), a text as "TEXT:" and it.
  std::vector<std::string> Sequence() const;
  // The HP-GL/2 commands with that mnemonic, in order.
  std::vector<const HpglCommand*> Commands(std::string_view mnemonic) const;
  // The PCL commands of that name ("*rA", see PclCommand::Name), in order.
  std::vector<const PclCommand*> PclCommands(std::string_view name) const;
};

// With `leading_text`, everything before the first escape sequence is a text item (a job header such as
// "*JivJobBegin" or "BEGMF" lines) instead of being read as HP-GL/2.
PrintData DecodePrintData(std::string_view stream, bool leading_text = false);

}  // namespace motor_testing
