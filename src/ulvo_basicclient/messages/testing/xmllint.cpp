/*
 * Runs xmllint through a shell pipe on files written into the caller's folder. Validation writes
 * the envelope and a generated schema that imports every namespace's schema. Canonicalization
 * writes the document and returns what xmllint prints. Each call overwrites the same fixed file
 * names in that folder.
 */
#include "testing/xmllint.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "soap_context.h"

namespace ulvo::messages::testing {
namespace {

void write_file(const std::filesystem::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary) << text;
}

XmllintResult run_xmllint(const std::string& arguments) {
  // Standard error is joined to standard output so that validation messages land in output, and
  // --nonet keeps xmllint off the network.
  const std::string command = std::string(XMLLINT) + " --nonet " + arguments + " 2>&1";
  XmllintResult result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, got);
    const int status = pclose(pipe);
    // Status stays -1 when the pipe cannot be opened or when xmllint did not exit normally, for
    // example when a signal ended it.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

// Single quotes make the shell pass a path with spaces as one argument.
std::string quoted(const std::filesystem::path& path) {
  std::string text = "'";
  text += path.string();
  text += '\'';
  return text;
}

// One schema that imports the envelope's and each own namespace's, so that xmllint sees them all.
std::filesystem::path joined_schema(const std::filesystem::path& folder) {
  std::string text =
      "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "targetNamespace=\"urn:joined-message-schemas\">\n"
      "<xs:import namespace=\"http://schemas.xmlsoap.org/soap/envelope/\" schemaLocation=\"" ULVO_ENVELOPE_SCHEMA_DIR
      "/soap-envelope-1.1.xsd\"/>\n";
  // Skips the first four rows (envelope, encoding and the two XML Schema namespaces, in the
  // table's fixed order) and stops at the row with a null id; each other namespace is imported
  // from its <id>.xsd.
  for (const Namespace* row = namespaces + 4; row->id; ++row)
    text += std::string("<xs:import namespace=\"") + row->ns + "\" schemaLocation=\"" ULVO_GENERATED_SCHEMA_DIR "/" +
            row->id + ".xsd\"/>\n";
  text += "</xs:schema>\n";
  const std::filesystem::path schema = folder / "joined-message-schemas.xsd";
  write_file(schema, text);
  return schema;
}

}  // namespace

XmllintResult validate_envelope(const std::filesystem::path& folder, std::string_view xml) {
  const std::filesystem::path document = folder / "envelope-to-validate.xml";
  write_file(document, xml);
  return run_xmllint("--noout --schema " + quoted(joined_schema(folder)) + " " + quoted(document));
}

std::string canonical_xml(const std::filesystem::path& folder, std::string_view xml, Canonical form) {
  const std::filesystem::path document = folder / "to-canonicalize.xml";
  write_file(document, xml);
  XmllintResult result =
      run_xmllint(std::string(form == Canonical::exclusive ? "--exc-c14n " : "--c14n ") + quoted(document));
  // A nonzero status, whether from a badly formed document or a failed run, gives an empty text
  // rather than xmllint's messages.
  return result.status == 0 ? result.output : std::string();
}

}  // namespace ulvo::messages::testing
