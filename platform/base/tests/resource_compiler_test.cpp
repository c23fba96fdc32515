// winplat-rc run as a process: what it writes for a good script, and its file:line errors for bad ones.

#include "module_test_support.h"

namespace fs = std::filesystem;

class ResourceCompiler : public winplat::testing::MachineRootTest {
 protected:
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root() / name, std::ios::binary) << text;
  }
  module_test::ProcessResult compile(const std::string& script) {
    const fs::path out = root() / "out.cpp";
    return module_test::run(std::string(WINPLAT_RC_TOOL) + " -o '" + out.string() + "' --depfile '" +
                            (root() / "out.d").string() + "' '" + (root() / script).string() + "'");
  }
  std::string read(const std::string& name) {
    std::ifstream in(root() / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(ResourceCompiler, WritesTheSourceAndItsDependencies) {
  write("ids.h", "#pragma once\n#define IDS_ONE 1\n#define IDB_LOGO 2\n");
  write("good.rc",
        "#include \"ids.h\"\n"
        "#include \"ids.h\"\n"
        "#if defined(IDS_ONE) && IDS_ONE == 1\n"
        "STRINGTABLE { IDS_ONE, \"one\" }\n"
        "#else\n"
        "#error wrong branch\n"
        "#endif\n");
  const module_test::ProcessResult result = compile("good.rc");
  ASSERT_EQ(result.exit_code, 0) << result.output;
  const std::string source = read("out.cpp");
  EXPECT_NE(source.find("winplat_resources"), std::string::npos);
  EXPECT_NE(source.find("section(\".winplat_rsrc\")"), std::string::npos);
  const std::string depfile = read("out.d");
  EXPECT_NE(depfile.find((root() / "good.rc").string()), std::string::npos) << depfile;
  EXPECT_NE(depfile.find((root() / "ids.h").string()), std::string::npos) << depfile;
}

TEST_F(ResourceCompiler, ReportsBadScriptsWithFileAndLine) {
  write("ids.h", "#define IDS_ONE 1\n#error stop in the header\n");
  write("bad.bmp", "not a bitmap at all, just text that is long enough to look like one......");
  struct Case {
    std::string script;
    std::string message;  // after "<file>:<line>: error: "
  } cases[] = {
      {"1 RCDATA { \"abc }\n", "bad.rc:1: error: unterminated string"},
      {"STRINGTABLE\nBEGIN\n  IDS_NOPE, \"x\"\nEND\n", "bad.rc:3: error: undefined symbol 'IDS_NOPE'"},
      {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", "bad.rc:4: error: string 1 is defined twice"},
      {"STRINGTABLE { 1, \"a\\q\" }\n", "bad.rc:1: error: unknown escape sequence '\\q'"},
      {"\n1 BITMAP \"missing.bmp\"\n", "bad.rc:2: error: cannot find file 'missing.bmp'"},
      {"1 BITMAP \"bad.bmp\"\n", "bad.rc:1: error: not a BMP file"},
      {"1 RCDATA { 1 }\n1 RCDATA { 2 }\n", "bad.rc:2: error: resource 1 of type 10 is defined twice"},
      {"1 MENU\nBEGIN\nEND\n", "bad.rc:1: error: MENU resources are not supported"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  BUTTONS \"x\", 1, 0, 0, 1, 1\nEND\n",
       "bad.rc:3: error: expected a control statement or '}', found 'BUTTONS'"},
      {"1 DIALOGEX 0, 0, 10\nBEGIN\nEND\n", "bad.rc:2: error: expected ',' after the width, found '{'"},
      {"1 VERSIONINFO\nBEGIN\n  VALUE \"x\", \"a\", 1\nEND\n",
       "bad.rc:3: error: a VALUE holds one text or a list of numbers"},
      {"#include \"nothere.h\"\n", "bad.rc:1: error: cannot find include file 'nothere.h'"},
      {"\n#include \"ids.h\"\n", "ids.h:2: error: #error stop in the header"},
      {"#ifdef X\n1 RCDATA { 1 }\n", "bad.rc:1: error: #if without #endif"},
      {"1 RCDATA { 70000 }\n", "bad.rc:1: error: number does not fit in a WORD"},
      {"1 RCDATA { \"\xC3\" }\n", "bad.rc:1: error: string is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    write("bad.rc", c.script);
    const module_test::ProcessResult result = compile("bad.rc");
    EXPECT_EQ(result.exit_code, 1) << c.script;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << "got: " << result.output;
    EXPECT_FALSE(fs::exists(root() / "out.cpp")) << "no output for a bad script";
  }
}

namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Macros <prefix>0 defined as `first` and <prefix>i (i = 1..levels) as `body` with every '@' read as
// <prefix>(i - 1).
std::string macro_chain(const std::string& prefix, const std::string& first, const std::string& body, int levels) {
  std::string out = "#define " + prefix + "0 " + first + "\n";
  for (int i = 1; i <= levels; ++i) {
    std::string expansion = body;
    for (std::size_t at; (at = expansion.find('@')) != std::string::npos;) {
      expansion.replace(at, 1, prefix + std::to_string(i - 1));
    }
    out += "#define " + prefix + std::to_string(i) + " " + expansion + "\n";
  }
  return out;
}

std::string nested_blocks(int levels) {
  return "1 VERSIONINFO\nBEGIN\n" + repeated("BLOCK \"b\"\nBEGIN\n", levels) + repeated("END\n", levels + 1);
}

}  // namespace

// Scripts far deeper or larger than any real one stop at the bound with an error, never with the
// compiler's stack overflowing or its memory running out.
TEST_F(ResourceCompiler, BoundsNestingAndMacroExpansion) {
  constexpr int kHuge = 100000;
  const std::string parentheses = repeated("(", kHuge) + "1" + repeated(")", kHuge);
  struct Case {
    std::string label;
    std::string script;
    std::string message;
  } cases[] = {
      {"parentheses in data", "1 RCDATA { " + parentheses + " }\n",
       "bad.rc:1: error: expression nested more than 256 levels deep"},
      {"parentheses in #if", "\n#if " + parentheses + "\n#endif\n",
       "bad.rc:2: error: expression nested more than 256 levels deep"},
      {"unary operators", "1 RCDATA { " + repeated("~", kHuge) + "1 }\n",
       "bad.rc:1: error: expression nested more than 256 levels deep"},
      // Level k + 1 opens at line 2k + 2.
      {"version blocks", nested_blocks(kHuge), "bad.rc:514: error: BLOCK nested more than 256 levels deep"},
      {"#if sections", repeated("#if 1\n", kHuge) + repeated("#endif\n", kHuge),
       "bad.rc:257: error: #if nested more than 256 levels deep"},
      {"a macro chain", macro_chain("C", "1", "@", kHuge) + "1 RCDATA { C100000 }\n",
       "bad.rc:100002: error: macros nested more than 256 levels deep"},
      {"doubling macros", macro_chain("D", "1", "@ @", 64) + "1 RCDATA { D64 }\n",
       "bad.rc:66: error: macro expansion exceeds 32768 tokens"},
      {"doubling macros that come to nothing", macro_chain("E", "", "@ @", 64) + "1 RCDATA { E64 }\n",
       "bad.rc:66: error: macro expansion exceeds 32768 tokens"},
      {"doubling macros in #if", macro_chain("D", "1", "@ + @", 64) + "#if D64\n#endif\n",
       "bad.rc:66: error: macro expansion exceeds 32768 tokens"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    write("bad.rc", c.script);
    const module_test::ProcessResult result = compile("bad.rc");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << "got: " << result.output.substr(0, 2000);
    EXPECT_FALSE(fs::exists(root() / "out.cpp"));
  }
}

// Up to the bounds, scripts compile.
TEST_F(ResourceCompiler, CompilesUpToTheBounds) {
  constexpr int kDepth = 256;
  write("deep.rc", macro_chain("D", "1", "@ @", 13) + "#if " + repeated("(", kDepth) + "1" + repeated(")", kDepth) +
                       "\n#endif\n1 RCDATA { " + repeated("-", kDepth - 1) + "(1) D13 }\n" +
                       nested_blocks(kDepth - 1));
  const module_test::ProcessResult result = compile("deep.rc");
  EXPECT_EQ(result.exit_code, 0) << result.output.substr(0, 2000);
  EXPECT_TRUE(fs::exists(root() / "out.cpp"));
}
