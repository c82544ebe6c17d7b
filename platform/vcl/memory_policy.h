#pragma once
// How the process's allocator gives memory back to the system.

// Keeps freed memory for reuse, up to a bound, instead of returning it to the
// system at once. By default the C library maps every block of more than a
// few hundred kilobytes on its own and trims the heap as soon as its top is
// free, so that each large topic parsed and written, or large INI file read,
// takes fresh pages again, one fault and one clearing per page: on a large
// topic that cost more than the parsing itself. Called once, first thing in
// the program (and by the benchmarks that time what the program does).
void KeepFreedMemoryForReuse();
