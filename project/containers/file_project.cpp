#include "project/containers/file_project.h"

#include "services/files/paths.h"

std::string GetIniKey(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : Trim(std::string_view(line).substr(0, eq));
}

std::string GetIniValue(const std::string& line, const std::string& key) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos || key.empty()) return "";
  const std::size_t at = line.find(key);
  if (at == std::string::npos || at >= eq) return "";
  return Trim(std::string_view(line).substr(eq + 1));
}

bool IsIniSectionLine(const std::string& line) {
  const std::string t = Trim(line);
  return !t.empty() && t.front() == '[' && t.back() == ']';
}

TIniString::TIniString(const std::string& source) {
  if (!source.empty() && FileExists(source)) {
    Lines.LoadFromFile(source);
    FileName = source;
  } else {
    Lines.SetText(source);
  }
}

std::unique_ptr<TIniString> TIniString::FromText(const std::string& text) {
  std::unique_ptr<TIniString> ini(new TIniString());
  ini->Lines.SetText(text);
  return ini;
}

int TIniString::IndexOfSection(const std::string& section) const {
  const std::string wanted = "[" + section + "]";
  for (int i = 0; i < Lines.Count(); ++i)
    if (AnsiSameText(Lines[i], wanted)) return i;
  return -1;
}

std::string TIniString::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  std::string result = def;
  const int at = Lines.Count() == 0 ? -1 : IndexOfSection(section);
  if (at < 0) return result;
  for (int i = at + 1; i < Lines.Count() && !IsIniSectionLine(Lines[i]); ++i) {
    if (GetIniKey(Lines[i]) != key) continue;
    const std::string value = GetIniValue(Lines[i], key);
    if (!value.empty()) result = value;
    break;
  }
  return result;
}

TFileProject::TFileProject(const std::string& fileName)
    : storage_(std::make_unique<TkaskStorage>(fileName)) {
  // The stream's text is INI text whatever it holds: it is never taken as the
  // name of a file to load.
  ini_ = TIniString::FromText(storage_->ReadText("ini"));
}

TFileProject::~TFileProject() {
  try {
    Save();
  } catch (...) {
    // A destructor cannot raise. The file on disk is the old one, whole (it is
    // only ever replaced whole); owners that must know call Save first.
  }
  ini_.reset();
  try {
    storage_->SetFileName("");
  } catch (...) {
    // The same: what could not be written leaves the old file whole.
  }
}

std::string TFileProject::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  return ini_->ReadString(section, key, def);
}

bool TFileProject::WriteStreamText(const std::string& streamName, const std::string& text) {
  return storage_->WriteText(streamName, text);
}

bool TFileProject::ReadStreamText(const std::string& streamName, std::string& text) {
  text = storage_->ReadText(streamName);
  return !text.empty();
}

bool TFileProject::Save() {
  if (!storage_->IsOpen()) return false;
  if (!storage_->WriteText("ini", ini_->Lines.Text())) return false;
  return storage_->Commit();
}
