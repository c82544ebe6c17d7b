#pragma once
// The project's settings store (".rvr" beside the project file): a compound
// file whose stream "ini" holds INI text, read through TIniString, plus the
// named text streams that other parts keep there ("dir.html", "Projet.nosource",
// record number + ".nosource").
#include <memory>
#include <string>

#include "platform/vcl/classes.h"
#include "project/containers/kask_storage.h"

// Line routines of the settings text.
// Trimmed text before the first "=", '' when there is none.
std::string GetIniKey(const std::string& line);
// Trimmed text after the first "=", when `key` occurs in the line before that
// "=" (else '').
std::string GetIniValue(const std::string& line, const std::string& key);
// The trimmed line starts with "[" and ends with "]".
bool IsIniSectionLine(const std::string& line);

// Read-only INI lines, read as the settings store has always read them: keys
// compared exactly, only the first line of a key counts, an empty value
// yields the default.
class TIniString {
 public:
  // When a file of that name exists its lines are loaded and the name kept;
  // otherwise `source` itself is taken as INI text.
  explicit TIniString(const std::string& source);
  // Always takes `text` as INI text, never as a file name.
  static std::unique_ptr<TIniString> FromText(const std::string& text);

  // Index of the line equal to "[" + section + "]" (whole line, case
  // ignored); -1 when none.
  int IndexOfSection(const std::string& section) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;

  TStringList Lines;
  std::string FileName;  // '' when built from text

 private:
  TIniString() = default;
};

class TFileProject {
 public:
  // Opens or creates the compound file (EOleSysError when it cannot be
  // created) and reads its stream "ini".
  explicit TFileProject(const std::string& fileName);
  // Save, then closes the file. A failure here is lost: call Save first to see it.
  ~TFileProject();
  TFileProject(const TFileProject&) = delete;
  TFileProject& operator=(const TFileProject&) = delete;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // True when written.
  bool WriteStreamText(const std::string& streamName, const std::string& text);
  // True when the text read is not empty.
  bool ReadStreamText(const std::string& streamName, std::string& text);
  // Writes the "ini" lines back, as loaded, and commits the file; false when
  // the file could not be written.
  bool Save();

  TIniString& Ini() { return *ini_; }
  TkaskStorage& Storage() { return *storage_; }

 private:
  std::unique_ptr<TkaskStorage> storage_;
  std::unique_ptr<TIniString> ini_;
};
