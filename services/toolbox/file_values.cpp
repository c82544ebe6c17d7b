/*
 * Small helpers over the string-list, path and INI routines. They save text as UTF-8 lines, copy
 * the non-empty name=value pairs of a list into an INI section, and answer file-name questions
 * that allow an empty path or a missing file.
 */
#include "services/toolbox/file_values.h"

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"

void SaveTextAsUtf8File(const std::string& text, const std::string& fileName) {
  TStringList lines;
  lines.SetText(WideToAnsiUtf8(text));
  lines.SaveToFile(fileName);
}

// Empty values are skipped, so an existing key for them keeps its value in the INI.
void WriteIniSectionValues(TIniFile32* ini, const std::string& section, const TStringList* values) {
  if (ini == nullptr || values == nullptr) return;
  for (int i = 0; i < values->Count(); ++i) {
    const std::string value = values->ValueFromIndex(i);
    if (!value.empty()) ini->WriteString(section, values->Names(i), value);
  }
}

// A name without a folder part gives false without checking the disk.
bool FileExistsWithFolder(const std::string& fileName) {
  return !GetPathPart(fileName).empty() && FileExists(fileName);
}

std::string GetExistingFilePath(const std::string& fileName) {
  return FileExists(fileName) ? GetPathPart(fileName) : std::string();
}

std::string ExtractFileNameSafe(const std::string& path) { return path.empty() ? std::string() : GetNamePart(path); }
