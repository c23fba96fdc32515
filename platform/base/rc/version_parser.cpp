// VERSIONINFO: the fixed-info statements, then nested BLOCKs of VALUEs.

#include "expression.h"
#include "parser.h"
#include "script_limits.h"

namespace rc {

VersionInfo Parser::version_info() {
  VersionInfo info;
  while (!tokens_.peek().is_punct("{")) {
    const Token statement = tokens_.next();
    if (statement.is_keyword("FILEVERSION")) {
      version_numbers(info.file_version);
    } else if (statement.is_keyword("PRODUCTVERSION")) {
      version_numbers(info.product_version);
    } else if (statement.is_keyword("FILEFLAGSMASK")) {
      info.file_flags_mask = dword("a flags mask");
    } else if (statement.is_keyword("FILEFLAGS")) {
      info.file_flags = dword("file flags");
    } else if (statement.is_keyword("FILEOS")) {
      info.file_os = dword("an operating system");
    } else if (statement.is_keyword("FILETYPE")) {
      info.file_type = dword("a file type");
    } else if (statement.is_keyword("FILESUBTYPE")) {
      info.file_subtype = dword("a file subtype");
    } else {
      fail(statement, "expected a VERSIONINFO statement or '{', found " + describe(statement));
    }
  }
  info.blocks = version_block();
  return info;
}

// a[, b[, c[, d]]]: the parts not given are 0.
void Parser::version_numbers(std::uint16_t (&parts)[4]) {
  parts[0] = id_number("a version number");
  for (int i = 1; i < 4 && accept(","); ++i) parts[i] = id_number("a version number");
}

std::vector<VersionNode> Parser::version_block() {
  const NestingLevel level(block_depth_, tokens_.peek().where, "BLOCK");
  expect("{", "to open the block");
  std::vector<VersionNode> nodes;
  while (!accept("}")) {
    const Token statement = tokens_.next();
    VersionNode node;
    if (statement.is_keyword("BLOCK")) {
      node.key = string("a quoted block name");
      node.children = version_block();
    } else if (statement.is_keyword("VALUE")) {
      node.key = string("a quoted value name");
      VersionValue value;
      while (accept(",")) {
        const Token& item = tokens_.peek();
        if (item.kind == Token::Kind::string) {
          if (value.is_text || !value.numbers.empty()) fail(item, "a VALUE holds one text or a list of numbers");
          value.is_text = true;
          value.text = tokens_.next().string;
          continue;
        }
        if (value.is_text) fail(item, "a VALUE holds one text or a list of numbers");
        value.numbers.push_back(data_number());
      }
      node.value = std::move(value);
    } else {
      fail(statement, "expected BLOCK, VALUE or '}', found " + describe(statement));
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace rc
