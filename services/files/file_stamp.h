#pragma once
// A file's stamp: its size and last-write time to the nanosecond, read in one
// look, to tell cheaply whether a file read before has changed since.
#include <cstdint>
#include <string_view>

// False for a missing file or a folder.
bool FileStamp(std::string_view path, std::int64_t& size, std::int64_t& modified);
