#pragma once
// The program's own version, compiled in from the build ("major.minor.build.
// revision"), and its comparison with a version kept on disk.
#include <string>

// The program's file version, four numbers separated by ".".
std::string ProgramFileVersion();

// The four numbers of a version text; missing or non-numeric parts read as 0.
void ParseVersionNumbers(const std::string& text, int numbers[4]);

// True when `program` is newer than the version in `stored`, the four
// numbers compared in order (8.0.0.1 is newer than 7.9.0.30; an empty text is
// older than any version but 0.0.0.0). `stored` becomes the program's version.
bool IsNewProgramVersion(std::string& stored, const std::string& program);
inline bool IsNewProgramVersion(std::string& stored) { return IsNewProgramVersion(stored, ProgramFileVersion()); }

// A value of a file's version information: for the program's own file, the
// compiled-in version for the value paths that end in "FileVersion" or
// "ProductVersion" (any language block); empty for other paths and for any
// other file, which carries no version information here.
std::string QueryFileVersionValue(const std::string& fileName, const std::string& valuePath);
