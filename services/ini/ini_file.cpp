/*
 * Runs the INI engine over the Lines list. A read finds the header with FindSection, then the key
 * line with FindKey, and answers the trimmed text after '='. A write goes through Put, which
 * replaces, inserts or appends lines. UpdateFile then rewrites the whole file with WriteFileAtomic
 * unless the name makes a memory INI. Both finders share SectionIndex: FindSection empties it
 * whenever the change count of Lines has moved, and FindKey relies on that because it is only
 * called after FindSection. Every method that edits Lines calls ClearSectionIndex afterwards.
 */
#include "services/ini/ini_file.h"

#include "services/files/paths.h"

namespace {
// Any byte up to 32 is blank, control characters included. High bytes are not blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimView(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The key of a keyed line: the trimmed text before the first '='; empty without '='.
std::string_view LineKey(std::string_view line) {
  // The first '=' splits the line, so a=b=c has key a and value b=c.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return TrimView(line.substr(0, eq));
}

std::string_view LineValue(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return TrimView(line.substr(eq + 1));
}

const char* const kFalse = "0";
const char* const kTrue = "1";
}  // namespace

// The line is trimmed before the test, so "  [X] " is a header for scans and section lists.
// FindSection, however, matches a header only without surrounding blanks.
bool IniIsHeaderLine(std::string_view line) {
  std::string_view t = TrimView(line);
  return !t.empty() && t.front() == '[' && t.back() == ']';
}

TIniFile32::TIniFile32(const std::string& fileName) : FileName(fileName) {
  // An absent file leaves Lines empty.
  if (!FileName.empty() && FileExists(FileName)) LoadFromFile();
  Modified = true;
  AutoSave = true;
}

bool TIniFile32::IsMemory() const {
  // Only the first '.' counts: app.ini is a file, while memory and .ini are not.
  std::size_t dot = FileName.find('.');
  return dot == std::string::npos || dot == 0;
}

void TIniFile32::ClearSectionIndex() {
  SectionIndex.built = false;
  SectionIndex.lookups = 0;
  // Recording the change count marks the emptied cache as matching the current lines.
  SectionIndex.linesVersion = Lines.ChangeCount();
  SectionIndex.headers.clear();
  SectionIndex.keys.clear();
}

int TIniFile32::FindSection(const std::string& section) {
  // A direct change to Lines moves its change count, which drops the cache here before any use.
  if (SectionIndex.linesVersion != Lines.ChangeCount()) ClearSectionIndex();
  // After a change, the first look-up scans the lines (lookups becomes 1). The second look-up
  // fails this test and builds the maps.
  if (!SectionIndex.built && ++SectionIndex.lookups < 2) {
    // A section is found only by a line that is exactly "[" + name + "]"
    // (ASCII case folded); the first such line wins.
    const std::size_t len = section.size() + 2;
    for (int i = 0; i < Lines.Count(); ++i) {
      const std::string& line = Lines[i];
      // Example: section Config matches the line [CONFIG], but not [Config] followed by a blank.
      if (line.size() == len && line.front() == '[' && line.back() == ']' &&
          FastCompareText(std::string_view(line).substr(1, section.size()), section) == 0)
        return i;
    }
    return -1;
  }
  if (!SectionIndex.built) {
    for (int i = 0; i < Lines.Count(); ++i) {
      const std::string& line = Lines[i];
      if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
      // emplace keeps the first line of a repeated name, which matches the scan's first-wins rule.
      SectionIndex.headers.emplace(UpperCase(std::string_view(line).substr(1, line.size() - 2)), i);
    }
    SectionIndex.built = true;
  }
  auto it = SectionIndex.headers.find(UpperCase(section));
  return it == SectionIndex.headers.end() ? -1 : it->second;
}

int TIniFile32::FindKey(int header, const std::string& key, bool& found) const {
  // The cache is filled from inside a const method through this cast.
  auto& index = const_cast<TIniFile32*>(this)->SectionIndex;
  auto it = index.keys.find(header);
  // Without built maps, the key is found by scanning to the next header. An empty key scans to the
  // section's end and reports not found, which gives the insertion point.
  if (it == index.keys.end() && !index.built) {
    found = false;
    int i = header + 1;
    for (; i < Lines.Count(); ++i) {
      std::string_view line = Lines[i];
      if (IniIsHeaderLine(line)) break;
      if (!key.empty() && LineKey(line) == key) {
        found = true;
        break;
      }
    }
    return i;
  }
  if (it == index.keys.end()) {
    KeyIndex k;
    int i = header + 1;
    for (; i < Lines.Count(); ++i) {
      std::string_view line = Lines[i];
      if (IniIsHeaderLine(line)) break;
      std::string_view lk = LineKey(line);
      // emplace keeps the first line of a duplicated key.
      if (!lk.empty()) k.first.emplace(std::string(lk), i);
    }
    k.end = i;
    it = index.keys.emplace(header, std::move(k)).first;
  }
  auto hit = key.empty() ? it->second.first.end() : it->second.first.find(key);
  found = hit != it->second.first.end();
  // When the key is not found, the answer is the section's end, and Put inserts a new key there.
  return found ? hit->second : it->second.end;
}

std::string TIniFile32::ReadString(const std::string& section, const std::string& key, const std::string& def) {
  if (Lines.Count() == 0) return def;
  int header = FindSection(section);
  if (header < 0) return def;
  bool found;
  int at = FindKey(header, key, found);
  if (!found) return def;
  std::string_view v = LineValue(Lines[at]);
  // An empty value reads as the default, so Key= behaves as if the key were absent.
  return v.empty() ? def : std::string(v);
}

int TIniFile32::ReadInteger(const std::string& section, const std::string& key, int def) {
  std::string s = ReadString(section, key, "");
  // 0x1F becomes $1F for StrToIntDef. A text that does not parse gives def.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
  return StrToIntDef(s, def);
}

bool TIniFile32::ReadBool(const std::string& section, const std::string& key, bool def) {
  // Any non-zero integer is true. A text such as yes does not parse, so it gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile32::Put(const std::string& section, const std::string& key, const std::string& value) {
  int header = FindSection(section);
  if (header < 0) {
    // A missing section is appended at the end of the lines with its key right after it. An empty
    // key adds only the header.
    Lines.Add("[" + section + "]");
    if (!key.empty()) Lines.Add(key + "=" + value);
  } else {
    bool found;
    int at = FindKey(header, key, found);
    if (!key.empty()) {
      if (found) Lines.Put(at, key + "=" + value);
      else Lines.Insert(at, key + "=" + value);
    }
  }
  // The edit may have shifted line numbers, so every cached position is stale.
  ClearSectionIndex();
}

void TIniFile32::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Resetting first makes Put's look-up a direct scan, so a write never builds maps it would throw
  // away.
  ClearSectionIndex();
  Put(section, key, value);
  Modified = true;
  // With AutoSave off, the change stays in Lines and Modified stays true until UpdateFile runs.
  if (AutoSave) UpdateFile();
}

void TIniFile32::PutString(const std::string& section, const std::string& key, const std::string& value) {
  Put(section, key, value);
}

void TIniFile32::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile32::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? kTrue : kFalse);
}

namespace {
// Runs `fn` on the target list between BeginUpdate and EndUpdate, also when it raises.
template <typename Fn>
void Updating(TStringList& list, Fn fn) {
  list.BeginUpdate();
  try {
    fn();
  } catch (...) {
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}
}  // namespace

void TIniFile32::ReadSection(const std::string& section, TStringList& keys) {
  Updating(keys, [&] {
    // The list is cleared even when the section is missing, so the caller gets an empty list
    // rather than old contents.
    keys.Clear();
    if (Lines.Count() == 0) return;
    int header = FindSection(section);
    if (header < 0) return;
    // Lines without '=' are skipped. A duplicated key is listed each time it appears.
    for (int i = header + 1; i < Lines.Count() && !IniIsHeaderLine(Lines[i]); ++i) {
      std::string_view k = LineKey(Lines[i]);
      if (!k.empty()) keys.Add(std::string(k));
    }
  });
}

void TIniFile32::ReadSections(TStringList& sections) {
  Updating(sections, [&] {
    sections.Clear();
    for (int i = 0; i < Lines.Count(); ++i) {
      if (!IniIsHeaderLine(Lines[i])) continue;
      std::string_view t = TrimView(Lines[i]);
      // The name between the brackets is trimmed again, so [ A ] lists as A.
      sections.Add(std::string(TrimView(t.substr(1, t.size() - 2))));
    }
  });
}

void TIniFile32::ReadSectionValues(const std::string& section, TStringList& values) {
  Updating(values, [&] {
    values.Clear();
    if (Lines.Count() == 0) return;
    int header = FindSection(section);
    if (header < 0) return;
    for (int i = header + 1; i < Lines.Count() && !IniIsHeaderLine(Lines[i]); ++i) {
      std::string_view k = LineKey(Lines[i]);
      // Each entry is rebuilt as key=value, with both sides trimmed.
      if (!k.empty()) values.Add(std::string(k) + "=" + std::string(LineValue(Lines[i])));
    }
  });
}

void TIniFile32::ReadValues(const std::string& section, TStringList& values) {
  Updating(values, [&] {
    values.Clear();
    if (Lines.Count() == 0) return;
    int header = FindSection(section);
    if (header < 0) return;
    for (int i = header + 1; i < Lines.Count() && !IniIsHeaderLine(Lines[i]); ++i) {
      if (!LineKey(Lines[i]).empty()) values.Add(std::string(LineValue(Lines[i])));
    }
  });
}

bool TIniFile32::ValueExists(const std::string& section, const std::string& key) {
  int header = FindSection(section);
  if (header < 0) return false;
  bool found;
  FindKey(header, key, found);
  return found;
}

void TIniFile32::DeleteKey(const std::string& section, const std::string& key) {
  int header = FindSection(section);
  if (header < 0) return;
  bool found;
  int at = FindKey(header, key, found);
  if (!found) return;
  // Only the first line holding the key is deleted. A duplicate later in the section stays.
  Lines.Delete(at);
  ClearSectionIndex();
  Modified = true;
  UpdateFile();
}

void TIniFile32::EraseSection(const std::string& section) {
  int header = FindSection(section);
  if (header < 0) return;
  int end = header + 1;
  while (end < Lines.Count() && !IniIsHeaderLine(Lines[end])) ++end;
  // Deleting from the end keeps the remaining indices valid, and the header goes last. Only the
  // first header of that name is erased.
  for (int i = end - 1; i >= header; --i) Lines.Delete(i);
  ClearSectionIndex();
  Modified = true;
  UpdateFile();
}

void TIniFile32::UpdateFile() {
  // A memory INI also has Modified cleared, although nothing was written.
  if (!IsMemory()) WriteFileAtomic(FileName, Lines.Text());
  ClearSectionIndex();
  Modified = false;
}

void TIniFile32::LoadFromFile() {
  Lines.SetText(ReadFileBytes(FileName));
  ClearSectionIndex();
  Modified = false;
}

void TIniFile32::Reload() {
  // A file that has vanished leaves the current lines in place.
  if (!FileName.empty() && FileExists(FileName)) LoadFromFile();
  ClearSectionIndex();
}

void TIniFile32::SetText(std::string_view text) {
  // The old lines are saved before they are replaced. A memory INI simply drops them.
  UpdateFile();
  Lines.SetText(text);
  ClearSectionIndex();
  Modified = false;
}
