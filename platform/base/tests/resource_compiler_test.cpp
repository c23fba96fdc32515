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
