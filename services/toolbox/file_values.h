#pragma once
// Small helpers around files and INI sections for dialogs and scripts.
#include <string>

#include "platform/vcl/classes.h"

class TIniFile32;

// The Windows-1252 text written as UTF-8 lines with CR LF line ends.
void SaveTextAsUtf8File(const std::string& text, const std::string& fileName);
// Each "name=value" line of the list whose value is not empty written as a key
// of the section; nothing without an INI or a list.
void WriteIniSectionValues(TIniFile32* ini, const std::string& section, const TStringList* values);
// True when the file exists and the name has a folder part.
bool FileExistsWithFolder(const std::string& fileName);
// The folder of an existing file (ending with "/"); empty when the file does not exist.
std::string GetExistingFilePath(const std::string& fileName);
// The file-name part of a path; empty for an empty path.
std::string ExtractFileNameSafe(const std::string& path);
