// The session API's connections: KmiConnect with its service login, KmiDisconnect, and the connection
// information queries.

#include <array>
#include <string>

#include "base/sysinfo.h"
#include "kmi_calls.h"
#include "kmi_exports.h"
#include "kmi_protocol_table.h"
#include "kmi_results.h"
#include "kmi_service_credential.h"
#include "kmi_sessions.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

constexpr std::int32_t kListeningId = 10400;
constexpr std::int32_t kControllerVersionId = 20403;
constexpr std::int32_t kLibraryVersionId = 20404;
// Answered locally for kLibraryVersionId and sent to the controller at connect.
constexpr char16_t kLibraryVersion[] = u"1170.1.2006.081";

// The version as the connect procedure sends it: a first part longer than three characters reads "999".
std::u16string sent_version() {
  const std::u16string_view version = kLibraryVersion;
  const std::size_t dot = version.find(u'.');
  // A dot at position 3 or less means a first part of at most three characters. Here "1170" puts
  // the dot at 4, so the sent version is "999.1.2006.081".
  if (dot <= 3) return std::u16string(version);
  return u"999" + std::u16string(version.substr(dot));
}

std::u16string computer_name() {
  // size carries the buffer's character count in and the name's length without the NUL out. Any
  // failure, such as a name too long for the buffer, gives "UNKNOWN".
  std::array<WCHAR, 64> name{};  // 128 bytes
  DWORD size = name.size();
  if (!GetComputerNameW(name.data(), &size)) return u"UNKNOWN";
  return std::u16string(name.data(), size);
}

bool is_forcing_client(std::u16string_view client_type) {
  // These two client types force TCP/IP and protocol row 0, whatever the host names.
  return client_type == u"FYK DRIVER" || client_type == u"TCPIP ONLY";
}

// Procedure 5 into a buffer of the information capacity, NUL-terminated whatever the controller sent.
LONG connection_text(const ConnectionRecord& connection, std::int32_t id, WCHAR* text) {
  std::array<WCHAR, kInformationTextCapacity> received{};
  const LONG result = result_of(invoke(Procedure::ConnectionInfoText, connection.binding,
                                       static_cast<LONG>(connection.controller_number.load()), LONG{id},
                                       static_cast<LONG>(received.size()), received.data()));
  // received is sized to the information capacity, and copy_bounded ends the caller's text with a
  // NUL, so the caller needs that capacity.
  if (result == kSuccess) copy_bounded({received.data(), received.size()}, text, received.size());
  return result;
}

// The controller's version decides the logins it allows, the logout style and the transfer procedures.
void read_controller_version(ConnectionRecord& connection) {
  std::array<WCHAR, kInformationTextCapacity> text{};
  // A failed query is parsed as an empty version, and version_read is set either way.
  if (connection_text(connection, kControllerVersionId, text.data()) != kSuccess) text[0] = u'\0';
  connection.version = parse_controller_version(to_narrow(text.data()));
  connection.version_read = true;
}

LONG binding_failure(const BindingChoice& choice, bool forced) {
  // With an endpoint, the choice's own result stands, and an unforced connect without one reports
  // kNoEndpoint. For a forced connect without one, RPC_S_NOT_LISTENING becomes
  // kForcedNotListening, kForcedNotListening and kInvalidAddress are kept, and anything else gives
  // kNoEndpoint.
  if (choice.endpoint) return choice.result;
  if (!forced) return kNoEndpoint;
  if (choice.result == RPC_S_NOT_LISTENING) return kForcedNotListening;
  if (choice.result == kForcedNotListening || choice.result == kInvalidAddress) return choice.result;
  return kNoEndpoint;
}

}  // namespace

}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiConnect(std::uint32_t* connection_number, const WCHAR* host, const WCHAR* client_type,
                         std::int32_t flags) {
  // Checks run in order: initialisation, then arguments (flags must be 0), then the binding. From
  // a chosen binding on, every failure releases the connection before returning.
  if (!library().initialised()) return kConnectBeforeInit;
  if (!connection_number || !checked_input(host) || !checked_input(client_type) || flags != 0)
    return kInvalidArgument;
  const bool forced = is_forcing_client(client_type);
  if (forced) force_tcp_ip();
  HostTarget target = host_target(host);
  if (forced) target.fixed_row = 0;
  const BindingChoice choice = select_binding(target.fixed_row, target.address);
  if (choice.result != kSuccess) return binding_failure(choice, forced);

  ConnectionRecord& record = *choice.connection;
  const ProtocolRow row = protocol_row(record.protocol_row);
  const SentText computer(computer_name()), client(client_type), sequence(row.sequence), endpoint(*choice.endpoint),
      version(sent_version());
  // The record's number goes in and the controller's own number comes back in its place. It is
  // stored only after a successful connect.
  LONG number = static_cast<LONG>(record.number);
  const CallOutcome connected =
      invoke(Procedure::Connect, record.binding, &number, computer.count(), computer.data(), client.count(),
             client.data(), sequence.count(), sequence.data(), endpoint.count(), endpoint.data(),
             connection_kind(record.protocol_row), version.count(), version.data());
  if (connected.raised || connected.answer != kSuccess) {
    release_connection(record);
    // A raised connect is reported as kNoEndpoint, not through unreachable_or_failure.
    return connected.raised ? kNoEndpoint : connected.answer;
  }
  record.controller_number = static_cast<std::uint32_t>(number);
  *connection_number = record.number;
  read_controller_version(record);

  // A missing credential or a failed service login also releases the connection and ends in
  // kNoEndpoint. The service session number is not handed to the caller.
  const auto credential = read_service_credential();
  std::int32_t service_session = 0;
  if (!credential ||
      log_in(choice.connection, credential->user, credential->password.text(), &service_session) != kSuccess) {
    release_connection(record);
    return kNoEndpoint;
  }
  return kSuccess;
}

DLLEXPORT int KmiDisconnect(std::uint32_t connection_number) {
  if (!library().initialised()) return kNotInitialised;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kNotInitialised;
  const ConnectionRecord* const raw = connection.get();
  // Each pass logs out one session of this connection. The break ends the loop if the count stays
  // above 0 but no matching session is left to find.
  while (connection->session_count > 0) {
    const auto session =
        library().sessions.Find([raw](const SessionRecord& record) { return record.connection.get() == raw; });
    if (!session) break;
    log_out(session);
  }
  const CallOutcome outcome =
      invoke(Procedure::Disconnect, connection->binding, static_cast<LONG>(connection->controller_number.load()));
  release_connection(*connection);
  // The connection is released either way, and a raised disconnect still reports kSuccess.
  return outcome.raised ? kSuccess : outcome.answer;
}

DLLEXPORT int KmiConnIdInfoInt(std::uint32_t connection_number, std::int32_t id, std::int32_t* value) {
  if (!library().initialised()) return kNotInitialised;
  if (!value) return kInvalidArgument;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kNotInitialised;
  // The listening id is answered locally by the RPC runtime, without a procedure.
  if (id == kListeningId) {
    *value = RpcMgmtIsServerListening(connection->binding) == RPC_S_OK ? kTrue : kFalse;
    return kSuccess;
  }
  LONG answer = 0;
  const LONG result = result_of(invoke(Procedure::ConnectionInfoInteger, connection->binding,
                                       static_cast<LONG>(connection->controller_number.load()), LONG{id}, &answer));
  // The caller's value is written only on success.
  if (result == kSuccess) *value = answer;
  return result;
}

DLLEXPORT int KmiConnIdInfoStr(std::uint32_t connection_number, std::int32_t id, WCHAR* text) {
  if (!library().initialised()) return kNotInitialised;
  if (!text) return kInvalidArgument;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kNotInitialised;
  // The library version is copied locally without asking the controller.
  if (id == kLibraryVersionId) {
    copy_bounded(kLibraryVersion, text, kInformationTextCapacity);
    return kSuccess;
  }
  return connection_text(*connection, id, text);
}
