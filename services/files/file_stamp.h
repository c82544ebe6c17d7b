#pragma once
// A file's stamp: its size and last-write time to the nanosecond, read in one
// look, to tell cheaply whether a file read before has changed since.
#include <cstdint>
#include <string>
#include <string_view>

// False for a missing file or a folder.
bool FileStamp(std::string_view path, std::int64_t& size, std::int64_t& modified);

// A file's version as a text for the key of a cache: its size, last-write and
// last-change times to the nanosecond and its file number. Empty for a missing
// file or a folder, and for a file changed less than two seconds ago: a file
// system's clock moves in steps (a few milliseconds, two seconds on FAT), and
// a file written again within the step of its last change, at the same size
// and under a reused file number, would show the same stamp. A cache keeps
// nothing under an empty stamp.
std::string FileCacheStamp(std::string_view path);
