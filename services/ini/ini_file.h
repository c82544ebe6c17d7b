#pragma once
// TIniFile32: the one INI engine of the system. The whole file is held as its
// lines; sections and keys are found by scanning them; by default every write
// rewrites the whole file.
//
// The dialect: section names compare with ASCII folding only; keys are
// case-sensitive and found untrimmed; values are trimmed; there is no comment
// syntax; "0x" and '$' hexadecimal integers; CR LF after every line; a file
// name that is empty, has no '.', or begins with '.' makes a memory INI that is
// never written.
#include <string>
#include <unordered_map>

#include "services/ini/string_lists.h"

class TIniFile32 {
 public:
  // Loads the file when it exists (EFOpenError when it cannot be read); never saves.
  explicit TIniFile32(const std::string& fileName);
  TIniFile32(const TIniFile32&) = delete;
  TIniFile32& operator=(const TIniFile32&) = delete;
  // Never saves: changes not yet written are lost.
  ~TIniFile32() = default;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def);
  int ReadInteger(const std::string& section, const std::string& key, int def);
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // As WriteString, but never saves and leaves Modified unchanged.
  void PutString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void ReadSection(const std::string& section, TStringList& keys);
  void ReadSections(TStringList& sections);
  void ReadSectionValues(const std::string& section, TStringList& values);
  void ReadValues(const std::string& section, TStringList& values);
  // Both save whenever they change something, whatever AutoSave says.
  void DeleteKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);
  // Writes the lines to the file (memory INIs excepted), whole, through a
  // temporary file; raises EFCreateError when it cannot be written.
  void UpdateFile();
  void LoadFromFile();
  void Reload();
  // Saves the current lines first, then holds the new text unsaved.
  void SetText(std::string_view text);
  std::string GetText() const { return Lines.Text(); }
  bool SectionExists(const std::string& section) { return FindSection(section) >= 0; }
  bool ValueExists(const std::string& section, const std::string& key);

  std::string FileName;
  bool Modified = true;
  bool AutoSave = true;
  TFastStringList Lines;

 private:
  int FindSection(const std::string& section);
  // From the line after `header`: the line holding `key`, or the place where
  // the scan stopped (next header or end of the lines); `found` tells which.
  int FindKey(int header, const std::string& key, bool& found) const;
  bool IsMemory() const;
  void Put(const std::string& section, const std::string& key, const std::string& value);
  void ClearSectionIndex();

  // Look-up cache, valid between changes of Lines (every change empties it):
  // the first header line of each section name (ASCII-folded), and per section
  // the first line of each key. The first look-up after a change scans the
  // lines directly, as a write does; a second one builds the maps, so runs of
  // reads cost one pass and runs of writes never pay for maps they throw away. It answers exactly what a
  // scan of the lines answers, also after a caller changed Lines directly.
  struct KeyIndex {
    std::unordered_map<std::string, int> first;  // key -> line
    int end = 0;                                  // next header or Lines.Count()
  };
  struct {
    bool built = false;
    std::uint64_t linesVersion = 0;
    int lookups = 0;  // look-ups since the last change
    std::unordered_map<std::string, int> headers;
    std::unordered_map<int, KeyIndex> keys;
  } SectionIndex;
};

// A line's kind in the dialect.
bool IniIsHeaderLine(std::string_view line);
