// winplat-rc: compiles a module's resource script into a C++ source that carries the resources.
//   winplat-rc [-I folder]... -o out.cpp [--depfile out.d] script.rc
// Errors are reported as "file:line: error: message" with exit code 1; nothing is written then.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "compiler.h"
#include "parser.h"
#include "preprocessor.h"
#include "writers.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::vector<fs::path> include_dirs;
  fs::path output;
  fs::path depfile;
  fs::path script;
};

bool parse_arguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "-I" && has_value) options.include_dirs.emplace_back(argv[++i]);
    else if (argument.rfind("-I", 0) == 0 && argument.size() > 2) options.include_dirs.emplace_back(argument.substr(2));
    else if (argument == "-o" && has_value) options.output = argv[++i];
    else if (argument == "--depfile" && has_value) options.depfile = argv[++i];
    else if (argument[0] != '-' && options.script.empty()) options.script = argument;
    else return false;
  }
  return !options.output.empty() && !options.script.empty();
}

// Writes through a temporary file, so that a failed run leaves no half-written output.
void write_file(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, file);
}

std::string escaped(const fs::path& path) {
  std::string out;
  for (const char c : path.string()) {
    if (c == ' ') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_arguments(argc, argv, options)) {
    std::cerr << "usage: winplat-rc [-I folder]... -o out.cpp [--depfile out.d] script.rc\n";
    return 2;
  }
  try {
    rc::SourceFiles files(options.include_dirs);
    rc::Preprocessor tokens(files, options.script);
    rc::Parser parser(tokens, files);
    const rc::Script script = parser.parse();
    const std::vector<std::uint8_t> blob = rc::compile(script, files);
    write_file(options.output, rc::write_source(blob, options.script.filename().string()));
    if (!options.depfile.empty()) {
      std::string rule = escaped(fs::absolute(options.output)) + ":";
      for (const fs::path& dependency : files.dependencies()) rule += " \\\n  " + escaped(dependency);
      write_file(options.depfile, rule + "\n");
    }
  } catch (const rc::CompileError& error) {
    std::cerr << error.where().file << ":" << error.where().line << ": error: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "winplat-rc: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
