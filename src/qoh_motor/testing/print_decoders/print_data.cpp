/*
 * Splits a print stream into escape-introduced PCL commands, two-letter HP-GL/2 commands and runs
 * of plain text. Each piece goes into its own vector and gets an entry in one ordered item list
 * that indexes into those vectors. PCL commands are passed to the raster decoder and switch the
 * mode that decides how the bytes after them are read. HP-GL/2 commands pass through a PenTracker,
 * which turns pen moves into polylines and Bezier curves. Sequence renders the items back as
 * strings, and Commands and PclCommands find commands by name.
 */
#include <algorithm>
#include <cmath>

#include "print_decoders/hpgl_decoder.h"
#include "print_decoders/hpgl_parser.h"

namespace motor_testing {
namespace {

// Follows the pen through the commands that move it and collects what it draws.
class PenTracker {
 public:
  // The tracker writes polylines, curves and page starts through data, so data must outlive it.
  explicit PenTracker(PrintData* data) : data_(data) {}

  // Unknown mnemonics change nothing. The command is taken non-const because PE points get their
  // resolved positions written back into it.
  void Apply(HpglCommand& command) {
    const std::string& m = command.mnemonic;
    if (m == "IN") {
      // The open line is stored before the reset, so a line drawn before IN is kept.
      Lift();
      position_ = {};
      pen_down_ = false;
      absolute_ = true;
      pen_ = 0;
    } else if (m == "SP") {
      // With no number this selects pen 0; a fractional number is rounded to the nearest pen.
      pen_ = command.numbers.empty() ? 0 : Round(command.numbers[0]);
    } else if (m == "PA" || m == "PR") {
      absolute_ = m == "PA";
      Coordinates(command);
    } else if (m == "PU" || m == "PD") {
      // Only PU ends the open line, so consecutive PD commands extend the same polyline.
      pen_down_ = m == "PD";
      if (!pen_down_) Lift();
      Coordinates(command);
    } else if (m == "PE") {
      Encoded(command);
    } else if (m == "BR" || m == "BZ") {
      // BR takes its numbers relative to the pen, BZ takes them as given.
      Curves(command, m == "BR");
    } else if (m == "PG") {
      Lift();
      data_->raster.StartPage();
    }
  }

  // Must be called after the last command, or a polyline still being drawn is never stored.
  void Finish() { Lift(); }

 private:
  static std::int64_t Round(double value) { return std::llround(value); }

  // Stores the line being drawn, if any, and empties it so the next draw starts a new one.
  void Lift() {
    if (open_.points.size() >= 2) data_->polylines.push_back(open_);
    open_.points.clear();
  }

  void MoveTo(HpglPoint target) {
    Lift();
    position_ = target;
  }

  // The first draw seeds the line with the current position and fixes its pen, so an SP in the
  // middle of a line does not change that line's pen.
  void DrawTo(HpglPoint target) {
    if (open_.points.empty()) {
      open_.pen = pen_;
      open_.points.push_back(position_);
    }
    open_.points.push_back(target);
    position_ = target;
  }

  // Relative pairs add to the position left by the previous pair. With no numbers, nothing moves.
  void Coordinates(const HpglCommand& command) {
    if (command.numbers.size() % 2 != 0) throw DecodeError(command.offset, command.mnemonic + " with an odd count");
    for (std::size_t i = 0; i < command.numbers.size(); i += 2) {
      HpglPoint target{Round(command.numbers[i]), Round(command.numbers[i + 1])};
      if (!absolute_) target = {position_.x + target.x, position_.y + target.y};
      pen_down_ ? DrawTo(target) : MoveTo(target);
    }
  }

  void Encoded(HpglCommand& command) {
    // A negative pen means this PE selected none.
    if (command.pen >= 0) pen_ = command.pen;
    for (EncodedPoint& point : command.points) {
      const HpglPoint target = point.absolute ? HpglPoint{point.x, point.y}
                                              : HpglPoint{position_.x + point.x, position_.y + point.y};
      point.pen_up ? MoveTo(target) : DrawTo(target);
      point.position = target;
    }
    // Later PA or PR pairs keep drawing or moving the way the last encoded point did.
    if (!command.points.empty()) pen_down_ = !command.points.back().pen_up;
  }

  // Lifts first, so curves never join an open polyline. In relative form each curve's numbers
  // count from that curve's own start, not from the previous control point. With the pen up, the
  // position still moves but no curve is recorded.
  void Curves(const HpglCommand& command, bool relative) {
    if (command.numbers.size() % 6 != 0) throw DecodeError(command.offset, command.mnemonic + " without whole curves");
    Lift();
    for (std::size_t i = 0; i < command.numbers.size(); i += 6) {
      const HpglPoint base = relative ? position_ : HpglPoint{};
      const auto at = [&](std::size_t k) {
        return HpglPoint{base.x + Round(command.numbers[i + k]), base.y + Round(command.numbers[i + k + 1])};
      };
      const BezierCurve curve{position_, {at(0), at(2)}, at(4)};
      if (pen_down_) data_->curves.push_back(curve);
      position_ = curve.end;
    }
  }

  PrintData* data_;
  HpglPoint position_;
  bool pen_down_ = false;
  bool absolute_ = true;
  std::int64_t pen_ = 0;
  // The polyline being drawn; it is empty when none is open.
  Polyline open_;
};

// How bytes outside escapes are read: as HP-GL/2 commands, or as text up to the next escape.
enum class Mode { kHpgl, kPclText, kJobText };

}  // namespace

// With leading_text the stream starts in job-text mode, so a header before the first escape is
// kept as text. The label terminator carries across commands, so a DT changes how later LB
// commands end.
PrintData DecodePrintData(std::string_view stream, bool leading_text) {
  PrintData data;
  PenTracker pen(&data);
  Mode mode = leading_text ? Mode::kJobText : Mode::kHpgl;
  char label_terminator = kDefaultLabelTerminator;
  std::size_t position = 0;
  // Stores the bytes from position to end as one text item and advances past them.
  const auto add_text = [&](std::size_t end) {
    data.items.push_back({PrintItem::Kind::kText, data.texts.size()});
    data.texts.emplace_back(stream.substr(position, end - position));
    position = end;
  };
  while (position < stream.size()) {
    const char c = stream[position];
    if (c == kEscapeByte) {
      std::vector<PclCommand> commands;
      // One escape may yield several commands. Each is given to the raster decoder and then
      // checked for a mode switch, in stream order.
      position = ParseEscape(stream, position, &commands);
      for (PclCommand& command : commands) {
        data.raster.Process(command);
        const std::string name = command.Name();
        if (name == "%B") mode = Mode::kHpgl;
        if (name == "%A" || name == "E") mode = Mode::kPclText;
        if (name == "%X") mode = Mode::kJobText;
        data.items.push_back({PrintItem::Kind::kPcl, data.pcl.size()});
        data.pcl.push_back(std::move(command));
      }
    } else if (mode != Mode::kHpgl) {
      // find returns npos when no escape follows, and min clamps that to the end of the stream.
      add_text(std::min(stream.find(kEscapeByte, position), stream.size()));
    } else if (IsHpglSeparator(c) || c == ';') {
      // Separators and semicolons between HP-GL/2 commands are skipped and leave no item.
      ++position;
    } else if (IsHpglLetter(c) && position + 1 < stream.size() && IsHpglLetter(stream[position + 1])) {
      HpglCommand command;
      position = ParseHpglCommand(stream, position, &label_terminator, &command);
      pen.Apply(command);
      data.items.push_back({PrintItem::Kind::kHpgl, data.hpgl.size()});
      data.hpgl.push_back(std::move(command));
    } else {
      add_text(std::min(stream.find(kEscapeByte, position), stream.size()));
    }
  }
  pen.Finish();
  return data;
}

std::vector<std::string> PrintData::Sequence() const {
  std::vector<std::string> sequence;
  for (const PrintItem& item : items) {
    switch (item.kind) {
      case PrintItem::Kind::kHpgl: {
        const HpglCommand& command = hpgl[item.index];
        // PE is shown by its mnemonic alone; every other command is shown with its raw parameter
        // text, as in "PD100,0 100,100".
        sequence.push_back(command.mnemonic == "PE" ? command.mnemonic : command.mnemonic + command.parameters);
        break;
      }
      case PrintItem::Kind::kPcl:
        sequence.push_back("ESC" + pcl[item.index].Text());
        break;
      case PrintItem::Kind::kText:
        sequence.push_back("TEXT:" + texts[item.index]);
        break;
    }
  }
  return sequence;
}

// The pointers point into hpgl and hold only while that vector is unchanged and the PrintData
// exists.
std::vector<const HpglCommand*> PrintData::Commands(std::string_view mnemonic) const {
  std::vector<const HpglCommand*> found;
  for (const HpglCommand& command : hpgl)
    if (command.mnemonic == mnemonic) found.push_back(&command);
  return found;
}

// Matches on the full command name, such as "*bW"; the pointers point into pcl.
std::vector<const PclCommand*> PrintData::PclCommands(std::string_view name) const {
  std::vector<const PclCommand*> found;
  for (const PclCommand& command : pcl)
    if (command.Name() == name) found.push_back(&command);
  return found;
}

}  // namespace motor_testing
