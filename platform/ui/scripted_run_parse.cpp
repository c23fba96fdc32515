// Reading a scripted run: a line is split into words and quoted texts, then matched against the forms an
// item or a step may take.

#include <charconv>
#include <limits>

#include "base/winplat.h"
#include "ui/scripted_run.h"

namespace winplat::ui {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

using Tokens = std::vector<Token>;

Tokens split_line(std::string_view line, int number) {
  Tokens tokens;
  std::size_t at = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  for (;;) {
    while (at < line.size() && blank(line[at])) ++at;
    if (at == line.size()) return tokens;
    Token token;
    if (line[at] != '"') {
      const std::size_t start = at;
      while (at < line.size() && !blank(line[at])) {
        if (line[at] == '"') throw ScriptSyntaxError(number, "a quote inside a word");
        ++at;
      }
      token.text = std::string(line.substr(start, at - start));
    } else {
      token.quoted = true;
      ++at;
      for (;;) {
        if (at == line.size()) throw ScriptSyntaxError(number, "a text without its closing quote");
        const char c = line[at++];
        if (c == '"') break;
        if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) {
          token.text += line[at++];
        } else {
          token.text += c;
        }
      }
      if (at < line.size() && !blank(line[at])) throw ScriptSyntaxError(number, "a text run into what follows it");
    }
    tokens.push_back(std::move(token));
  }
}

std::optional<std::int64_t> number_of(const Token& token) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* end = token.text.data() + token.text.size();
  const auto [stop, error] = std::from_chars(token.text.data(), end, value);
  if (error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// A control id, an item's index or a row: a number that fits an int.
std::optional<int> small_number_of(const Token& token) {
  const auto value = number_of(token);
  if (!value || *value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*value);
}

// A wait or a pause: at least a millisecond, at most an hour, so that a scripted run always ends.
std::optional<int> milliseconds_of(const Token& token) {
  constexpr std::int64_t kHour = 3'600'000;
  const auto value = number_of(token);
  if (!value || *value == 0 || *value > kHour) return std::nullopt;
  return static_cast<int>(*value);
}

// What follows a step's word.
enum class Shape { nothing, control, control_text, control_index, control_optional_row, key, milliseconds };

struct StepForm {
  std::string_view words;
  ScriptAction action;
  Shape shape;
};

constexpr StepForm kStepForms[] = {
    {"wait visible", ScriptAction::wait_visible, Shape::control},
    {"wait hidden", ScriptAction::wait_hidden, Shape::control},
    {"wait enabled", ScriptAction::wait_enabled, Shape::control},
    {"wait checked", ScriptAction::wait_checked, Shape::control_optional_row},
    {"wait text", ScriptAction::wait_text, Shape::control_text},
    {"wait contains", ScriptAction::wait_contains, Shape::control_text},
    {"wait ready", ScriptAction::wait_ready, Shape::nothing},
    {"click", ScriptAction::click, Shape::control},
    {"type", ScriptAction::type, Shape::control_text},
    {"choose", ScriptAction::choose, Shape::control_index},
    {"choose-row", ScriptAction::choose_row, Shape::control_index},
    {"tick", ScriptAction::tick, Shape::control_optional_row},
    {"untick", ScriptAction::untick, Shape::control_optional_row},
    {"key", ScriptAction::key, Shape::key},
    {"pause", ScriptAction::pause, Shape::milliseconds},
};

const char* shape_usage(Shape shape) {
  switch (shape) {
    case Shape::nothing:
      return "nothing";
    case Shape::control:
      return "a control id";
    case Shape::control_text:
      return "a control id and a quoted text";
    case Shape::control_index:
      return "a control id and an index";
    case Shape::control_optional_row:
      return "a control id and optionally a row";
    case Shape::key:
      return "enter, escape, tab or shift-tab";
    case Shape::milliseconds:
      return "a number of milliseconds up to an hour";
  }
  return "";
}

struct KeyName {
  std::string_view name;
  UINT key;
  bool shift;
};

constexpr KeyName kKeys[] = {
    {"enter", VK_RETURN, false}, {"escape", VK_ESCAPE, false}, {"tab", VK_TAB, false}, {"shift-tab", VK_TAB, true}};

// The arguments of a step, or nothing when they do not fit its shape.
std::optional<ScriptStep> fill_step(const StepForm& form, const Tokens& arguments) {
  ScriptStep step;
  step.action = form.action;
  if (form.shape == Shape::key) {
    if (arguments.size() != 1 || arguments[0].quoted) return std::nullopt;
    for (const KeyName& key : kKeys) {
      if (arguments[0].text == key.name) {
        step.key = key.key;
        step.shift = key.shift;
        return step;
      }
    }
    return std::nullopt;
  }
  if (form.shape == Shape::nothing) {
    if (!arguments.empty()) return std::nullopt;
    return step;
  }
  if (form.shape == Shape::milliseconds) {
    const auto milliseconds = arguments.size() == 1 ? milliseconds_of(arguments[0]) : std::nullopt;
    if (!milliseconds) return std::nullopt;
    step.pause_ms = *milliseconds;
    return step;
  }
  if (arguments.empty()) return std::nullopt;
  const auto control = small_number_of(arguments[0]);
  if (!control) return std::nullopt;
  step.control = *control;
  switch (form.shape) {
    case Shape::control:
      if (arguments.size() != 1) return std::nullopt;
      return step;
    case Shape::control_text:
      if (arguments.size() != 2 || !arguments[1].quoted) return std::nullopt;
      step.text = from_utf8(arguments[1].text);
      return step;
    case Shape::control_index:
    case Shape::control_optional_row:
      if (arguments.size() == 1 && form.shape == Shape::control_optional_row) return step;
      if (arguments.size() != 2) return std::nullopt;
      step.index = small_number_of(arguments[1]);
      if (!step.index) return std::nullopt;
      return step;
    case Shape::nothing:
    case Shape::key:
    case Shape::milliseconds:
      break;
  }
  return std::nullopt;
}

ScriptStep parse_step(const Tokens& tokens, int number) {
  // "wait" takes its kind as a second word.
  const bool two_words = tokens[0].text == "wait" && tokens.size() > 1 && !tokens[1].quoted;
  const std::string words = two_words ? tokens[0].text + " " + tokens[1].text : tokens[0].text;
  for (const StepForm& form : kStepForms) {
    if (form.words != words) continue;
    const Tokens arguments(tokens.begin() + (two_words ? 2 : 1), tokens.end());
    auto step = fill_step(form, arguments);
    if (!step) throw ScriptSyntaxError(number, "\"" + words + "\" takes " + shape_usage(form.shape));
    step->line = number;
    return *step;
  }
  throw ScriptSyntaxError(number, "unknown step \"" + words + "\"");
}

DialogBinding parse_binding(const Tokens& tokens, int number) {
  DialogBinding binding;
  bool fits = tokens.size() == 3 || tokens.size() == 5;
  for (std::size_t at = 1; fits && at + 1 < tokens.size(); at += 2) {
    const Token& kind = tokens[at];
    const Token& value = tokens[at + 1];
    if (kind.text == "template" && !kind.quoted && !binding.template_id) {
      const auto id = small_number_of(value);
      fits = id && *id > 0;
      if (fits) binding.template_id = *id;
    } else if (kind.text == "caption" && !kind.quoted && binding.caption.empty() && value.quoted) {
      binding.caption = from_utf8(value.text);
      fits = !binding.caption.empty();
    } else {
      fits = false;
    }
  }
  if (!fits) throw ScriptSyntaxError(number, "\"dialog\" takes template <id> and/or caption \"text\"");
  return binding;
}

constexpr std::pair<std::string_view, int> kAnswers[] = {{"ok", IDOK},         {"cancel", IDCANCEL}, {"abort", IDABORT},
                                                         {"retry", IDRETRY},   {"ignore", IDIGNORE}, {"yes", IDYES},
                                                         {"no", IDNO}};

ScriptedMessageBox parse_message_box(const Tokens& tokens, int number) {
  ScriptedMessageBox box;
  const bool captioned = tokens.size() == 3 && tokens[1].quoted;
  std::optional<int> answer;
  if (tokens.size() == 2 || captioned) {
    const Token& word = tokens.back();
    answer = small_number_of(word);
    for (const auto& [name, value] : kAnswers) {
      if (!word.quoted && word.text == name) answer = value;
    }
  }
  if (!answer || (captioned && tokens[1].text.empty())) {
    throw ScriptSyntaxError(number, "\"message-box\" takes an optional quoted caption and an answer");
  }
  if (captioned) box.caption = from_utf8(tokens[1].text);
  box.answer = *answer;
  return box;
}

}  // namespace

ScriptedRun parse_scripted_run(std::string_view text) {
  // Editors on Windows may start the file with a byte order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  ScriptedRun run;
  std::optional<ScriptedDialog> block;
  int number = 0;
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A comment is whatever follows its mark, quotes included.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (!from_utf8_strict(line)) throw ScriptSyntaxError(number, "the line is not UTF-8");
    const Tokens tokens = split_line(line, number);
    const Token& head = tokens[0];
    const std::string word = head.quoted ? "\"" + head.text + "\"" : head.text;
    if (block) {
      if (word == "end") {
        if (tokens.size() != 1) throw ScriptSyntaxError(number, "\"end\" takes nothing");
        run.items.emplace_back(std::move(*block));
        block.reset();
      } else if (word == "dialog" || word == "message-box" || word == "choice" || word == "wait-limit") {
        throw ScriptSyntaxError(number, "\"" + word + "\" inside a dialog block (its \"end\" is missing)");
      } else if (head.quoted) {
        throw ScriptSyntaxError(number, "a step begins with its word, not a text");
      } else {
        block->steps.push_back(parse_step(tokens, number));
      }
    } else if (word == "dialog") {
      block = ScriptedDialog{parse_binding(tokens, number), {}, number};
    } else if (word == "message-box") {
      run.items.emplace_back(parse_message_box(tokens, number));
    } else if (word == "choice") {
      if (tokens.size() != 2 || !tokens[1].quoted) throw ScriptSyntaxError(number, "\"choice\" takes a quoted path");
      run.items.emplace_back(ScriptedChoice{from_utf8(tokens[1].text)});
    } else if (word == "wait-limit") {
      const auto limit = tokens.size() == 2 ? milliseconds_of(tokens[1]) : std::nullopt;
      if (!limit) throw ScriptSyntaxError(number, "\"wait-limit\" takes a number of milliseconds up to an hour");
      if (run.wait_limit_ms) throw ScriptSyntaxError(number, "\"wait-limit\" given twice");
      run.wait_limit_ms = *limit;
    } else if (word == "end") {
      throw ScriptSyntaxError(number, "\"end\" without its \"dialog\"");
    } else {
      throw ScriptSyntaxError(number, "\"" + word + "\" is no item of a script (steps belong in a dialog block)");
    }
  }
  if (block) throw ScriptSyntaxError(block->line, "the dialog block has no \"end\"");
  return run;
}

}  // namespace winplat::ui
