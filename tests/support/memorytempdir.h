// Where the tests' temporary folders go.
#pragma once

// Test folders in memory (/dev/shm) unless TMPDIR names another place: the program
// syncs what it writes, and a test checks the files, it need not wait for a disk.
void UseMemoryTempDir();
