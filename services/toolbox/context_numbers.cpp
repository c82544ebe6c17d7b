/*
 * Keeps the open project's context numbers in the properties file and answers whether a number is
 * free. The counter and the index are file-level state shared by every function here. CurrentIndex
 * rebuilds the index whenever the file object, the outline stamp, the line count or the file's
 * change count differs from what it recorded; StoreNumber and WriteCounter call NoteOwnWrite so
 * that their own writes force no rebuild, and routines writing many keys at once drop the index
 * instead.
 */
#include "services/toolbox/context_numbers.h"

#include <unordered_map>

#include "services/ini/ini_file.h"
#include "services/toolbox/toolbox_project.h"

namespace {

constexpr const char* kSection = "MAPID";
constexpr const char* kCounterSection = "BASE.MAPID";

// The next number to give; only WriteCounter copies it to the file.
int counter = 0;

// The numbers the topic lines read, and what each title reads.
struct TMapIdIndex {
  bool valid = false;
  TIniFile32* file = nullptr;
  std::uint64_t stamp = 0;
  std::uint64_t fileChanges = 0;  // the properties file's change count after our last write
  int lines = -1;
  // Counts topic lines, not titles: a title on three lines adds 3 to its number's entry.
  std::unordered_map<int, int> holders;  // number -> topic lines reading it
  struct TTitle {
    int number = 1;
    int lines = 0;
  };
  std::unordered_map<std::string, TTitle> titles;
};

TMapIdIndex index;

// A topic line without a number counts as holding 1.
int ReadLineNumber(TIniFile32& ini, const std::string& title) { return ini.ReadInteger(kSection, title, 1); }

TMapIdIndex* CurrentIndex() {
  TToolboxProject& project = ToolboxProject();
  TIniFile32* ini = project.TopicProperties();
  if (ini == nullptr) return nullptr;
  const int count = project.OutlineCount();
  // Any change of the outline, or a write to the file that was not made here,
  // and the index is built again.
  if (index.valid && index.file == ini && index.stamp == project.OutlineStamp() && index.lines == count &&
      index.fileChanges == ini->Lines.ChangeCount())
    return &index;
  index = TMapIdIndex();
  index.file = ini;
  index.stamp = project.OutlineStamp();
  index.lines = count;
  // Lines from 2 on are topics, as everywhere here; try_emplace reads the file once per title,
  // however many lines repeat it.
  for (int line = 2; line <= count; ++line) {
    const std::string title = project.OutlineTitle(line);
    auto [it, fresh] = index.titles.try_emplace(title);
    if (fresh) it->second.number = ReadLineNumber(*ini, title);
    ++it->second.lines;
    ++index.holders[it->second.number];
  }
  index.valid = true;
  index.fileChanges = ini->Lines.ChangeCount();
  return &index;
}

// Our own write leaves the index valid.
void NoteOwnWrite(TIniFile32& ini) {
  if (index.valid && index.file == &ini) index.fileChanges = ini.Lines.ChangeCount();
}

// Writes (or, with `erase`, deletes) the title's number and keeps the index in step.
void StoreNumber(TIniFile32& ini, const std::string& title, int n, bool erase = false) {
  // Rebuilt, if stale, from the file before this write, so the adjustment below starts from the
  // title's old number.
  CurrentIndex();  // brought up to date before it follows this write
  if (erase)
    ini.DeleteKey(kSection, title);
  else
    ini.WriteInteger(kSection, title, n);
  if (!index.valid || index.file != &ini) return;
  NoteOwnWrite(ini);
  const auto it = index.titles.find(title);
  if (it == index.titles.end()) return;
  // A deleted key reads as 1, so an erased title's lines move to the holders of 1. A title on 2
  // lines moving from 7 to 9 leaves holders[7] 2 lower and holders[9] 2 higher.
  const int now = erase ? 1 : n;
  index.holders[it->second.number] -= it->second.lines;
  index.holders[now] += it->second.lines;
  it->second.number = now;
}

void WriteCounter(TIniFile32& ini) {
  ini.WriteInteger(kCounterSection, kSection, counter);
  NoteOwnWrite(ini);
}

void NumberInOutlineOrder(TIniFile32& ini) {
  TToolboxProject& project = ToolboxProject();
  const int count = project.OutlineCount();
  // With AutoSave off the file is written once after the loop, not once per key, and only if
  // AutoSave was on.
  const bool autoSave = ini.AutoSave;
  ini.AutoSave = false;
  for (int line = 2; line <= count; ++line) ini.WriteInteger(kSection, project.OutlineTitle(line), line - 1);
  ini.AutoSave = autoSave;
  if (autoSave) ini.UpdateFile();
  counter = count + 1;
  // These writes bypass StoreNumber, so the index is dropped and rebuilt from the new numbers.
  index.valid = false;
  CurrentIndex();
}

bool InOutline(const std::string& title) { return !title.empty() && ToolboxProject().OutlineLine(title) >= 2; }

}  // namespace

int MapIdCounter() { return counter; }
void SetMapIdCounter(int value) { counter = value; }
void ClearMapIdIndex() { index = TMapIdIndex(); }

void LoadMapIdCounter() {
  TIniFile32* ini = ToolboxProject().TopicProperties();
  if (ini == nullptr) return;
  counter = ini->ReadInteger(kCounterSection, kSection, 0);
  if (counter == 0) {
    NumberInOutlineOrder(*ini);
    return;
  }
  index.valid = false;
  CurrentIndex();
}

void RenumberMapIds() {
  if (TIniFile32* ini = ToolboxProject().TopicProperties()) NumberInOutlineOrder(*ini);
}

bool IsMapIdFree(const std::string& title, int n) {
  if (ToolboxProject().OutlineCount() < 2) return true;
  TMapIdIndex* current = CurrentIndex();
  if (current == nullptr) return IsMapIdFreeByScan(title, n);
  const auto held = current->holders.find(n);
  int holders = held == current->holders.end() ? 0 : held->second;
  // The title's own lines are not counted against it, but only when they hold n. A title on 2
  // lines holding 5, with no other holder of 5, leaves 0: 5 is free for it.
  if (const auto own = current->titles.find(title); own != current->titles.end() && own->second.number == n)
    holders -= own->second.lines;
  return holders <= 0;
}

bool IsMapIdFreeByScan(const std::string& title, int n) {
  TToolboxProject& project = ToolboxProject();
  const int count = project.OutlineCount();
  if (count < 2) return true;
  TIniFile32* ini = project.TopicProperties();
  if (ini == nullptr) return true;
  for (int line = 2; line <= count; ++line) {
    const std::string other = project.OutlineTitle(line);
    if (other != title && ReadLineNumber(*ini, other) == n) return false;
  }
  return true;
}

int GetTopicMapId(const std::string& title) {
  TIniFile32* ini = ToolboxProject().TopicProperties();
  if (ini == nullptr || !InOutline(title)) return 0;
  // The default -1 makes a missing key, 0 or a negative number all ask for a new one.
  const int stored = ini->ReadInteger(kSection, title, -1);
  if (stored >= 1) return stored;
  // The counter grows before each test, so the number given is above its previous value: with the
  // counter at 10 and 11 held, the title gets 12.
  do {
    ++counter;
  } while (!IsMapIdFree(title, counter));
  StoreNumber(*ini, title, counter);
  return counter;
}

int ReadTopicMapId(const std::string& title) {
  TIniFile32* ini = ToolboxProject().TopicProperties();
  if (ini == nullptr || !InOutline(title)) return 0;
  const int stored = ini->ReadInteger(kSection, title, 0);
  return stored >= 1 ? stored : 0;
}

void AssignNextMapId(const std::string& title) {
  TIniFile32* ini = ToolboxProject().TopicProperties();
  if (ini == nullptr || !InOutline(title)) return;
  StoreNumber(*ini, title, counter);
  ++counter;
  WriteCounter(*ini);
}

void SetTopicMapId(const std::string& title, int n) {
  TIniFile32* ini = ToolboxProject().TopicProperties();
  if (ini == nullptr || !InOutline(title)) return;
  StoreNumber(*ini, title, n);
  // No topic may hold the counter's number, this one included: the next
  // AssignNextMapId would give it a second time.
  do {
    ++counter;
  } while (!IsMapIdFree(std::string(), counter));
  WriteCounter(*ini);
}

void MoveTopicMapId(const std::string& oldTitle, const std::string& newTitle) {
  TIniFile32* ini = ToolboxProject().TopicProperties();
  if (ini == nullptr || oldTitle.empty() || newTitle.empty()) return;
  int n = ini->ReadInteger(kSection, oldTitle, 0);
  // A missing key reads 0, so the new title takes the counter's number; the grown counter is not
  // written here.
  if (n == 0) n = counter++;
  StoreNumber(*ini, oldTitle, 0, true);
  StoreNumber(*ini, newTitle, n);
}
