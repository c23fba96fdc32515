#pragma once
// The batch that deletes the setup copy once the program running from it has ended.

#include <string>

// Writes "_SelfDestruct.bat" beside the program (Windows-1252, no terminating NUL) and starts it hidden; the
// batch retries deleting the program until it is gone, then removes the program's folder and itself.
void StartSelfDestructBatch(const std::u16string& programPath);
