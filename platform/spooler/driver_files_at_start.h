#pragma once
// The driver file changes Windows completes at a restart, completed when the spooler starts, before it
// answers: no installation can copy files meanwhile.

namespace winplat::spooler {

// In every environment whose installed drivers could all be read (else everything stays for a later start),
// in the order the numbered subfolders were made:
// - a new file that waits in a numbered subfolder, where drivers name it, for its file in use to go replaces
//   the file of its name in the version folder (unless either is held still), and those drivers name it at
//   that usual place again;
// - then each file of a numbered subfolder that no driver names is deleted (one still held waits for the next
//   start), and a numbered subfolder left empty with it.
// Only real folders and regular files whose listed names lead back to them are touched: links, and entries
// whose names a Windows path cannot stand for, stay, and so do their folders.
void complete_driver_file_changes();

}  // namespace winplat::spooler
