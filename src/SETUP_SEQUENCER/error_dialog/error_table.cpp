/*
 * Maps each setup error code to the translation ids of its dialog texts, and says which value slot
 * fills each text's "%s". The rows sit in one constexpr array sorted by code, and RowOf finds a
 * code's row by binary search. Any code without a row gets the kGeneralFailure row instead, so a
 * lookup never fails. GetErrorTextIds adds a title that is chosen from the code itself, not from
 * the row. The wizard-page getters use the same RowOf, so for any one code they always agree with
 * the dialog's texts.
 */
#include "error_dialog/error_table.h"

#include <algorithm>
#include <array>

namespace {

// One code's row: the ids of its header, message, hint and extra, and for each of the last three
// the slot that fills its format. The title is not stored here; TitleOf derives it from the code.
struct ErrorRow {
  int code;
  LPCWSTR header;
  LPCWSTR message;
  LPCWSTR hint;
  LPCWSTR extra;
  ErrorValue messageValue;
  ErrorValue hintValue;
  ErrorValue extraValue;
};

using V = ErrorValue;

// Ids shared by several rows, so each of them is spelled once.
constexpr LPCWSTR kError = u"MSG_SETUP_IDS_N_ERR";
constexpr LPCWSTR kPackSaving = u"MSG_SETUP_ERR_PACK_SAVING";
constexpr LPCWSTR kDiagnosis = u"MSG_SETUP_ERR_SYSTEM_DIAGNOSIS";
constexpr LPCWSTR kPrinterCom = u"MSG_SETUP_ERROR_PRINTER_COM";
constexpr LPCWSTR kRestart = u"MSG_SETUP_RESTART";
constexpr LPCWSTR kContactAdmin = u"MSG_SETUP_CONTACT_ADMIN";

// Sorted by code. Codes 32 to 34 (names too long) have no row of their own on purpose.
constexpr std::array kRows{
    ErrorRow{1, kError, u"MSG_SETUP_ERR_SYSTEM_INSTANCE_RUNNING", u"MSG_SETUP_ERR_SYSTEM_INSTANCE_TASKMANAGER", u"",
             V::None, V::InstanceNames, V::None},
    ErrorRow{2, kError, u"MSG_SETUP_RESORCES_LOW", kRestart, u"", V::None, V::None, V::None},
    ErrorRow{3, kError, u"MSG_SETUP_ERR_PACK_UNCOMPRESS", u"MSG_SETUP_ERR_PACK_TEMP_VAR", u"", V::None, V::None,
             V::None},
    ErrorRow{4, kError, u"MSG_SETUP_ERR_PACK_UNCOMPRESS", u"MSG_SETUP_ERR_PACK_ACCESS", u"", V::None, V::PackagePath,
             V::None},
    ErrorRow{5, kError, u"MSG_SETUP_ERR_PACK_UNCOMPRESS", u"MSG_SETUP_DISK_FULL", u"MSG_SETUP_ERR_SYSTEM_SPACE_AVAILABLE",
             V::None, V::None, V::Space},
    ErrorRow{6, kPackSaving, u"MSG_SETUP_ERR_PACK_SAVING_TO", kRestart, u"MSG_SETUP_RESORCES_LOW", V::PackagePath,
             V::None, V::None},
    ErrorRow{7, kPackSaving, u"MSG_SETUP_ERR_PACK_SAVING_TO", u"MSG_SETUP_ERR_PACK_ACCESS", u"", V::PackagePath,
             V::PackagePath, V::None},
    ErrorRow{8, kPackSaving, u"MSG_SETUP_ERR_PACK_SAVING_TO", u"MSG_SETUP_DIR_LOCKED", u"", V::PackagePath,
             V::PackagePath, V::None},
    ErrorRow{9, kPackSaving, u"MSG_SETUP_SELECT_ANOTHER_DISK", u"MSG_SETUP_DISK_FULL", u"", V::None, V::None, V::None},
    ErrorRow{10, kDiagnosis, u"MSG_SETUP_ERR_SYSTEM_RUN_ERROR", u"", u"", V::System, V::None, V::None},
    ErrorRow{11, kDiagnosis, u"MSG_SETUP_ERR_SYSTEM_INSTALL_CREDENTIAL", kContactAdmin, u"", V::None, V::None,
             V::None},
    ErrorRow{12, kDiagnosis, u"MSG_SETUP_SPOOLER_STOPPED", kRestart, u"", V::None, V::None, V::None},
    ErrorRow{13, kDiagnosis, u"MSG_SETUP_ERR_PACK_CORRUPTED", u"MSG_SETUP_ERR_SYSTEM_DOWNLOAD_SITE", u"", V::None,
             V::None, V::None},
    ErrorRow{14, kDiagnosis, u"MSG_SETUP_ERR_SYSTEM_REMOTE_PRINTER", u"MSG_SETUP_ERR_SYSTEM_CONTACT_ADMIN", u"",
             V::None, V::None, V::None},
    ErrorRow{15, kDiagnosis, u"MSG_SETUP_ERR_SYSTEM_RECENT_DRIVER", u"MSG_SETUP_ERR_SYSTEM_UNINSTALL_DOWNGRADE", u"",
             V::None, V::Product, V::None},
    ErrorRow{16, u"MSG_SETUP_ERR_PRINTER_NAME", u"MSG_SETUP_ERR_PRINTER_NAME_CHARACTERS",
             u"MSG_SETUP_ERR_PRINTER_ANOTHER_NAME", u"", V::None, V::None, V::None},
    ErrorRow{17, u"MSG_SETUP_ERR_SHARE", u"MSG_SETUP_ERR_SHARE_CHARACTERS", u"MSG_SETUP_ERR_SHARE_ANOTHER_NAME", u"",
             V::None, V::None, V::None},
    ErrorRow{18, u"MSG_SETUP_ERR_PRINTER_NAME", u"MSG_SETUP_ERR_PRINTER_NAME_EXISTS",
             u"MSG_SETUP_ERR_PRINTER_ANOTHER_NAME", u"", V::Printer, V::None, V::None},
    ErrorRow{19, u"MSG_SETUP_ERR_SHARE", u"MSG_SETUP_ERR_SHARE_NAME_EXISTS", u"MSG_SETUP_ERR_SHARE_ANOTHER_NAME", u"",
             V::Share, V::None, V::None},
    ErrorRow{20, u"MSG_SETUP_ERR_PORT_NAME_ERR", u"MSG_SETUP_ERR_PORT_NAME_EXISTS", u"MSG_SETUP_ERR_PORT_ANOTHER_NAME",
             u"", V::Port, V::Product, V::None},
    ErrorRow{21, u"MSG_SETUP_ERR_PRINTER_REMOVE", u"MSG_SETUP_ERR_PRINTER_UNINSTALLED",
             u"MSG_SETUP_ERR_PRINTER_QUEUE_COMPLETED", u"", V::Product, V::None, V::None},
    ErrorRow{22, u"MSG_SETUP_ERR_PRINTER_REMOVE", u"MSG_SETUP_ERR_PRINTER_REMOVE", kRestart, u"", V::Product, V::None,
             V::None},
    ErrorRow{23, kDiagnosis, u"MSG_SETUP_ERR_SYSTEM_INSTALL_CREDENTIAL", kContactAdmin, u"", V::None, V::None,
             V::None},
    ErrorRow{24, kPrinterCom, u"MSG_SETUP_RETRIEVAL_FAILED", u"MSG_SETUP_INVALID_DNS_NAME_WHATTODO", u"", V::Printer,
             V::None, V::None},
    ErrorRow{25, kPrinterCom, u"MSG_SETUP_CANNOT_VALIDATE", kContactAdmin, u"", V::Printer, V::None, V::None},
    ErrorRow{26, kPrinterCom, u"MSG_SETUP_RESORCES_LOW", kRestart, u"", V::None, V::None, V::None},
    ErrorRow{27, kPrinterCom, u"MSG_SETUP_NETWORK_NOT_ACCESSIBLE", u"MSG_SETUP_NETWORK_VERIFY", u"", V::None, V::None,
             V::None},
    ErrorRow{28, kPrinterCom, u"MSG_SETUP_PRINTER_IS_NOT_RESPOND", u"MSG_SETUP_PRINTER_SWITCH_ON", u"", V::Printer,
             V::None, V::None},
    ErrorRow{29, kPrinterCom, u"MSG_SETUP_PRINTER_IS_NOT_RESPOND", u"MSG_SETUP_PRINTER_SWITCH_ON", u"", V::Printer,
             V::None, V::None},
    ErrorRow{30, kPrinterCom, u"MSG_SETUP_FIREWALL_CLOSED", kContactAdmin, u"", V::None, V::None, V::None},
    ErrorRow{31, u"", u"MSG_SETUP_RETRIEVAL_FAILED", u"MSG_SETUP_OVERLOADED", u"", V::Printer, V::None, V::None},
    ErrorRow{35, kError, u"MSG_SETUP_GENERAL_FAILURE", kRestart, u"", V::None, V::None, V::None},
    ErrorRow{36, u"MSG_ERROR_DRV_IN_USE", u"MSG_SETUP_UNINSTALL_PROCESS_RUNNING_MAIN",
             u"MSG_SETUP_UNINSTALL_PROCESS_RUNNING_TODO", u"", V::None, V::ComponentNames, V::None},
    ErrorRow{kRestartWarningCode, u"MSG_SETUP_REBOOT_WARNING", u"MSG_SETUP_REBOOT_RESTART_COMPUTER_1",
             u"MSG_SETUP_REBOOT_NOW_LATER", u"", V::RebootProduct, V::None, V::None},
};

// Returned by RowOf for every code without a row of its own, including 0. Its code field is never
// compared by RowOf, and its texts are the same as row 35's.
constexpr ErrorRow kGeneralFailure{0, kError, u"MSG_SETUP_GENERAL_FAILURE", kRestart, u"", V::None, V::None, V::None};

// RowOf's lower_bound needs ascending codes, so a row added out of order stops the build.
// kRestartWarningCode (1000) must stay after 36 to keep the table sorted.
static_assert(std::ranges::is_sorted(kRows, {}, &ErrorRow::code));

// lower_bound gives the first row whose code is not less than the one asked for. Only an exact
// match is returned. For example, code 33 lands on row 35, the codes differ, and the general
// failure comes back. Code 2000 reaches end() and gives the same result, as does any negative
// code, which lands on row 1.
const ErrorRow& RowOf(int code) {
  const auto row = std::ranges::lower_bound(kRows, code, {}, &ErrorRow::code);
  return row != kRows.end() && row->code == code ? *row : kGeneralFailure;
}

// The removal errors and the running component belong to the un-installation wizard.
LPCWSTR TitleOf(int code) {
  // The title depends on the code, not on the row found. So 0, unknown codes and
  // kRestartWarningCode all take the installation title.
  return code == 21 || code == 22 || code == 36 ? u"MSG_SETUP_WELCOME_UNINSTALL_WIZARD" : u"MSG_SETUP_WELCOME_WIZARD";
}

}  // namespace

// Every id is a pointer to a string literal with static storage, so the returned struct stays
// valid after this call.
ErrorTextIds GetErrorTextIds(int code) {
  const ErrorRow& row = RowOf(code);
  return ErrorTextIds{TitleOf(code), row.header, row.message, row.hint, row.extra,
                      row.messageValue, row.hintValue, row.extraValue};
}

// An unknown code gives the general failure's message. The caller gets no value slot here and must
// supply any "%s" value itself.
LPCWSTR GetErrorMessageId(int code) { return RowOf(code).message; }

// An unknown code gives the general failure's hint, kRestart.
LPCWSTR GetErrorHintId(int code) { return RowOf(code).hint; }
