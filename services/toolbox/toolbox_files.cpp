/*
 * File-system and text-loading helpers for the toolbox. They build a folder path one component at
 * a time, recover the on-disk spelling of a path, and read a whole file or an INI section into
 * string lists. They also give the translated texts of two numbered messages.
 */
#include "services/toolbox/toolbox_files.h"

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/text/encoding.h"

bool CreateDirectoryPath(const std::string& path) {
  std::string rest = NormalizeSeparators(Trim(path));
  if (rest.empty()) return false;
  // A trailing slash is dropped so the last folder is not followed by an empty component; a lone
  // "/" is kept.
  if (rest.size() > 1 && rest.back() == '/') rest.pop_back();
  // The first component (the root, or the first folder of a relative path) is left alone.
  std::size_t at = rest.find('/', rest[0] == '/' ? 1 : 0);
  // Each pass creates the prefix up to the next slash. Example: "a/b/c" creates "a/b" then
  // "a/b/c", and "/x/y" creates only "/x/y". A path without any slash creates nothing and still
  // returns true, and so does a path whose CreateFolder calls fail.
  while (at != std::string::npos) {
    const std::size_t next = rest.find('/', at + 1);
    const std::string folder = rest.substr(0, next);
    // next > at + 1 skips the empty component of a doubled slash, as in "a//b".
    if (next == std::string::npos || next > at + 1) CreateFolder(folder);
    at = next;
  }
  return true;
}

std::string GetShortPathName(const std::string& path) {
  const std::string normal = NormalizeSeparators(path);
  if (normal.empty()) return {};
  std::string built = normal[0] == '/' ? std::string("/") : std::string();
  // Each component is matched against the entries of the folder built so far; a relative path
  // starts from "./".
  std::size_t start = normal[0] == '/' ? 1 : 0;
  while (start < normal.size()) {
    std::size_t slash = normal.find('/', start);
    if (slash == std::string::npos) slash = normal.size();
    const std::string part = normal.substr(start, slash - start);
    start = slash + 1;
    // Empty components and "." are skipped, so "a//./b" becomes "a/b".
    if (part.empty() || part == ".") continue;
    const std::string folder = built.empty() ? std::string("./") : built;
    // The name as it is on disk: the exact one first, else one differing in case only.
    std::string found;
    for (const TSearchRec& entry : FindEntries(folder, "*")) {
      if (entry.Name == part) {
        found = entry.Name;
        break;
      }
      // found.empty() keeps the first case-only match; an exact match found later still replaces
      // it and ends the search.
      if (found.empty() && AnsiLowerCase(entry.Name) == AnsiLowerCase(part)) found = entry.Name;
    }
    // Any component missing from disk makes the whole result empty.
    if (found.empty()) return {};
    built += found;
    // A trailing slash of the input is kept.
    if (slash < normal.size()) built += '/';
  }
  return built;
}

std::string LoadTextFromFile(const std::string& fileName) {
  TStringList lines;
  lines.LoadFromFile(fileName);
  return lines.Text();
}

void ReadIniSectionValues(TIniFile32& ini, const std::string& section, TStringList& list) {
  list.Clear();
  TStringList keys;
  ini.ReadSection(section, keys);
  // The list is cleared first, so no earlier entries remain; "0" is the value used when a key
  // cannot be read.
  for (int i = 0; i < keys.Count(); ++i) list.Add(keys[i] + "=" + ini.ReadString(section, keys[i], "0"));
}

std::string LoadResourceText(int number) {
  std::string text;
  switch (number) {
    case 11: text = "Ce mod\xE8le existe d\xE9j\xE0 - Ecraser ?"; break;
    case 12: text = "Nom de projet incorrect"; break;
    // Any other number returns empty without translation.
    default: return {};
  }
  text = TranslateConstant(text);
  // The translated text is cut to 255 characters.
  if (text.size() > 255) text.resize(255);
  return text;
}
