#pragma once
// Where the job parameter string goes: into the spooler's job record, or, when the spooler refuses that
// for a raw job, into a per-job backup file in the Windows temporary folder that the graphics DLL reads
// and deletes through ReadAndDestroyAccountingInformationByJobId.

#include <optional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

// Extra room the size query asks for behind the backup's data: the reader's terminator and some slack.
inline constexpr DWORD kBackupSizeSlack = 10;

// Raises the text and stores it as the job's parameters; a raw job whose store is refused keeps a backup.
void StoreJobParameters(std::u16string_view text, HANDLE printer, DWORD jobId);

// "<Windows>\TEMP\<accounting key name>-<job id>"; nothing without the Windows folder or the key name.
std::optional<std::u16string> JobBackupPath(HANDLE printer, DWORD jobId);

// Writes the stored (raised) text as the backup of the job, a new file that only its owner may read; a
// stale file of that name is removed first. 1 written, 0 not.
int WriteJobBackupFile(HANDLE printer, DWORD jobId, std::u16string_view stored);

// With no buffer: the size the read needs (the backup's bytes + 10), the file kept. With a buffer of at
// least the backup's bytes and a terminator: the stored text, terminated, and the file deleted. FALSE (size
// 0) without a backup; FALSE with ERROR_INSUFFICIENT_BUFFER and the needed size for a buffer too small.
DLLEXPORT BOOL ReadAndDestroyAccountingInformationByJobId(HANDLE printer, DWORD jobId, LPWSTR buffer, LPDWORD size);
