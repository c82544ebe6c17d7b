/*
 * Keeps two views of the same keywords in step. topics_ owns the topic entries in order of
 * addition, with topicIndex_ for look-up by folded name. keyWords_ is the reverse index from
 * folded keyword to the topics that carry it. Every add or removal updates both views, drops a
 * topic entry that becomes empty and notes it in dropped_, and clears sortedValid_ when the key
 * set changes, so the sorted view is rebuilt only when asked for. Load turns INI values into
 * AddKeyWord calls, and SaveToFile splices the active language's freshly written sections into the
 * existing file text.
 */
#include "project/containers/keyword_store.h"

#include <algorithm>

#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {
// The folded form is the key of every map here, so look-ups ignore letter case.
std::string Fold(const std::string& s) { return UpperCase(s); }

bool SameName(const std::string& a, const std::string& b) { return FastCompareText(a, b) == 0; }

// The reader takes what stands before the first '%' as the group and what
// stands after the last '>' as the sub-keyword: a keyword holding a '%' or a
// '>' is written with its empty group or sub-keyword marked, so that it reads
// back whole (else "50%" lost its sign, and "a>" a '>' at every save).
std::string KeyWordValue(const std::string& keyWord, const std::string& group, const std::string& subKeyWord) {
  std::string v;
  // Example: keyword "50%" with no group gives "%50%", which reads back as group '' and keyword
  // "50%"; "a>" with no sub-keyword gives "a>>", which reads back as keyword "a>" and sub-keyword
  // ''.
  if (!group.empty() || keyWord.find('%') != std::string::npos) v += group + "%";
  v += keyWord;
  if (!subKeyWord.empty() || keyWord.find('>') != std::string::npos) v += ">" + subKeyWord;
  return v;
}
}  // namespace

// ---------------------------------------------------------------- one topic
int TkaskTopicKeyWord::IndexOfKeyWord(const std::string& keyWord) const {
  for (std::size_t i = 0; i < keyWords_.size(); ++i)
    if (SameName(keyWords_[i].first, keyWord)) return static_cast<int>(i);
  return -1;
}

bool TkaskTopicKeyWord::AddKeyWord(const std::string& keyWord, const std::string& group, const std::string& subKeyWord) {
  // A keyword that differs only in letter case is refused too, so the topic keeps its first
  // spelling, group and sub-keyword.
  if (IndexOfKeyWord(keyWord) >= 0) return false;
  auto kw = std::make_unique<TkaskKeyWord>();
  kw->Group = group;
  kw->SubKeyWord = subKeyWord;
  kw->TopicName = TopicName;
  keyWords_.emplace_back(keyWord, std::move(kw));
  return true;
}

void TkaskTopicKeyWord::DeleteKeyWord(const std::string& keyWord) {
  const int i = IndexOfKeyWord(keyWord);
  if (i >= 0) keyWords_.erase(keyWords_.begin() + i);
}

std::string TkaskTopicKeyWord::GetKeyWord(int i) const { return IsValidIndex(i) ? keyWords_[static_cast<std::size_t>(i)].first : std::string(); }

std::string TkaskTopicKeyWord::GetGroup(int i) const {
  return IsValidIndex(i) ? keyWords_[static_cast<std::size_t>(i)].second->Group : std::string();
}

std::string TkaskTopicKeyWord::GetSubKeyWord(int i) const {
  return IsValidIndex(i) ? keyWords_[static_cast<std::size_t>(i)].second->SubKeyWord : std::string();
}

// ---------------------------------------------------------------- the store
void TkaskVrKeyWord::Clear() {
  topics_.clear();
  topicIndex_.clear();
  keyWords_.clear();
  sortedValid_ = false;
  dropped_.clear();
  CurrentTopic = nullptr;
}

TkaskTopicKeyWord* TkaskVrKeyWord::FindTopic(const std::string& topic) {
  auto it = topicIndex_.find(Fold(topic));
  if (it == topicIndex_.end()) return nullptr;
  CurrentTopic = it->second;
  return it->second;
}

bool TkaskVrKeyWord::AddKeyWord(const std::string& topic, const std::string& keyWord, const std::string& subKeyWord,
                                const std::string& group) {
  // FindTopic also moves CurrentTopic to the entry it finds.
  TkaskTopicKeyWord* entry = FindTopic(topic);
  if (entry == nullptr) {
    topics_.push_back(std::make_unique<TkaskTopicKeyWord>(topic));
    entry = topics_.back().get();
    topicIndex_[Fold(topic)] = entry;
    // A topic that returns after being dropped is live again, so its section is rewritten at the
    // next save rather than only erased.
    dropped_.erase(Fold(topic));
    CurrentTopic = entry;
  }
  const bool added = entry->AddKeyWord(keyWord, group, subKeyWord);
  // try_emplace keeps the spelling from the keyword's first addition; only a new key changes the
  // sorted view.
  auto [it, isNew] = keyWords_.try_emplace(Fold(keyWord));
  if (isNew) {
    it->second.keyWord = keyWord;
    sortedValid_ = false;
  }
  const std::string folded = Fold(entry->TopicName);
  // The folded set lists each topic once, under its entry's spelling, even when the keyword was
  // already in the topic and added is false.
  if (it->second.folded.emplace(folded, true).second) it->second.topics.Add(entry->TopicName);
  return added;
}

bool TkaskVrKeyWord::AddKeyWordList(const std::string& topic, const std::string& keyWords,
                                    const std::string& subKeyWord, const std::string& group) {
  bool result = false;
  std::size_t start = 0;
  // The test is <= so the piece after the last comma is read too: "a,b" gives "a" from start 0 and
  // "b" from start 2, and the loop ends at start 4. Pieces are taken as they stand, spaces
  // included.
  while (start <= keyWords.size()) {
    std::size_t comma = keyWords.find(',', start);
    if (comma == std::string::npos) comma = keyWords.size();
    const std::string piece = keyWords.substr(start, comma - start);
    // An empty piece ("a,,b", a final comma) names no keyword.
    if (!piece.empty()) result = AddKeyWord(topic, piece, subKeyWord, group);
    start = comma + 1;
  }
  // Example: for "a,b", where b is already in the topic, the answer is false although a was added.
  return result;
}

void TkaskVrKeyWord::DropTopic(TkaskTopicKeyWord* entry) {
  const std::string folded = Fold(entry->TopicName);
  // Recorded so that SaveToFile removes this topic's section from the file.
  dropped_[folded] = entry->TopicName;
  topicIndex_.erase(folded);
  if (CurrentTopic == entry) CurrentTopic = nullptr;
  // Erasing frees the entry, so it comes last: the folded name and TopicName were used above.
  topics_.erase(std::find_if(topics_.begin(), topics_.end(), [&](const auto& t) { return t.get() == entry; }));
}

void TkaskVrKeyWord::RemoveTopicFromKeyWord(const std::string& topic, const std::string& keyWord) {
  auto it = keyWords_.find(Fold(keyWord));
  if (it == keyWords_.end()) return;
  TKeyWordTopics& list = it->second;
  // The folded set decides membership; the list loses the name only when the set held it.
  if (list.folded.erase(Fold(topic)) > 0) {
    const int i = list.topics.IndexOf(topic);
    if (i >= 0) list.topics.Delete(i);
  }
  // A keyword left with no topic leaves the store and the sorted view.
  if (list.topics.Count() == 0) {
    keyWords_.erase(it);
    sortedValid_ = false;
  }
}

void TkaskVrKeyWord::RemoveTopicKeyWord(std::string topic, std::string keyWord) {
  // The reverse index is updated first; after that the topic entry may lose its last keyword and
  // be dropped.
  RemoveTopicFromKeyWord(topic, keyWord);
  auto it = topicIndex_.find(Fold(topic));
  if (it == topicIndex_.end()) return;
  TkaskTopicKeyWord* entry = it->second;
  entry->DeleteKeyWord(keyWord);
  if (entry->Count() == 0) DropTopic(entry);
}

void TkaskVrKeyWord::DeleteKeyWord(std::string keyWord) {
  auto it = keyWords_.find(Fold(keyWord));
  if (it == keyWords_.end()) return;
  // Copied before the erase, which frees the list that holds these names.
  const std::vector<std::string> carriers = it->second.topics.ToVector();
  keyWords_.erase(it);
  sortedValid_ = false;
  for (const auto& topic : carriers) {
    auto t = topicIndex_.find(Fold(topic));
    if (t == topicIndex_.end()) continue;
    TkaskTopicKeyWord* entry = t->second;
    entry->DeleteKeyWord(keyWord);
    if (entry->Count() == 0) DropTopic(entry);
  }
}

void TkaskVrKeyWord::SortKeyWords() const {
  if (sortedValid_) return;
  sorted_.clear();
  sorted_.reserve(keyWords_.size());
  // Pointers into the map's values stay valid while their entries live, and every erase or new key
  // clears sortedValid_, so a stale pointer is never read.
  for (const auto& [folded, entry] : keyWords_) sorted_.push_back(&entry.keyWord);
  std::sort(sorted_.begin(), sorted_.end(),
            [](const std::string* a, const std::string* b) { return FastCompareText(*a, *b) < 0; });
  sortedValid_ = true;
}

std::string TkaskVrKeyWord::GetKeyWordName(int i) const {
  // The range is checked against the map's size, which the sorted view matches once built.
  if (i < 0 || i >= KeyWordCount()) return "";
  SortKeyWords();
  return *sorted_[static_cast<std::size_t>(i)];
}

std::string TkaskVrKeyWord::GetKeyWordsText() const {
  SortKeyWords();
  std::string text;
  for (const std::string* kw : sorted_) text += *kw + "\r\n";
  // Trim removes the final CR LF; an empty store gives ''.
  return Trim(text);
}

const TStringList* TkaskVrKeyWord::GetKeyWordTopics(const std::string& keyWord) const {
  auto it = keyWords_.find(Fold(keyWord));
  // The pointer lives as long as the keyword's entry; removing its last topic or deleting the
  // keyword frees it.
  return it == keyWords_.end() ? nullptr : &it->second.topics;
}

// ---------------------------------------------------------------- reading
void TkaskVrKeyWord::Load(TIniFile32& ini) {
  // The suffix is "^" plus a two-letter code, three characters, which the substr below strips:
  // "Intro^de" gives topic "Intro".
  const std::string suffix = Suffix();
  TStringList sections, values;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    const std::string& section = sections[s];
    std::string topic;
    if (!suffix.empty()) {
      if (section.find(suffix) == std::string::npos) continue;
      topic = section.substr(0, section.size() - 3);
    } else {
      // For the first language, sections of other languages are skipped: "Intro^de" has '^' third
      // from the end.
      if (section.size() > 2 && section[section.size() - 3] == '^') continue;
      topic = section;
    }
    ini.ReadValues(section, values);
    for (int v = 0; v < values.Count(); ++v) {
      std::string value = values[v];
      std::string group, keyWord, subKeyWord;
      // The first '%' ends the group and the last '>' starts the sub-keyword: "g%kw>sub" gives
      // group "g", keyword "kw" and sub-keyword "sub".
      const std::size_t percent = value.find('%');
      if (percent != std::string::npos) {
        group = value.substr(0, percent);
        value.erase(0, percent + 1);
      }
      const std::size_t greater = value.rfind('>');
      if (greater != std::string::npos) {
        keyWord = value.substr(0, greater);
        subKeyWord = value.substr(greater + 1);
      } else {
        keyWord = value;
      }
      AddKeyWord(topic, keyWord, subKeyWord, group);
    }
  }
  // What was just read is the file's state: nothing dropped yet.
  dropped_.clear();
}

bool TkaskVrKeyWord::LoadFromFile(const std::string& fileName) {
  // Cleared first, so a missing file leaves an empty store and returns false.
  Clear();
  if (!FileExists(fileName)) return false;
  TIniFile32 ini(fileName);
  Load(ini);
  return true;
}

void TkaskVrKeyWord::LoadFromText(const std::string& text) {
  Clear();
  TIniFile32 ini("");
  ini.Lines.SetText(text);
  Load(ini);
}

// ---------------------------------------------------------------- writing
void TkaskVrKeyWord::AppendSection(std::string& text, const TkaskTopicKeyWord& topic) const {
  text += "[" + topic.TopicName + Suffix() + "]\r\n";
  for (int n = 0; n < topic.Count(); ++n)
    text += "KEY" + std::to_string(n) + "=" + KeyWordValue(topic.GetKeyWord(n), topic.GetGroup(n), topic.GetSubKeyWord(n)) + "\r\n";
}

void TkaskVrKeyWord::SaveToText(std::string& text) const {
  text.clear();
  for (const auto& topic : topics_) AppendSection(text, *topic);
}

void TkaskVrKeyWord::SaveToFile(const std::string& fileName) {
  const bool exists = FileExists(fileName);
  // With no file and nothing to write, no file is created.
  if (!exists && topics_.empty()) return;
  // The sections rewritten here: every topic of the store, and every topic
  // that lost its last keyword (so that its keywords do not come back).
  const std::string suffix = Suffix();
  std::unordered_map<std::string, bool> erased;
  // Keys are folded full section names with the suffix, so only the active language's sections
  // match.
  for (const auto& topic : topics_) erased[Fold(topic->TopicName + suffix)] = true;
  for (const auto& [folded, name] : dropped_) erased[Fold(name + suffix)] = true;

  TStringList lines;
  if (exists) lines.SetText(ReadFileBytes(fileName));
  std::string text;
  bool skipping = false;
  // Lines before the first header, and every section not in the set, are copied as they are; the
  // header of a rewritten section starts skipping until the next header.
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (IniIsHeaderLine(line)) {
      // A section is named by a line that is exactly "[" + name + "]".
      skipping = line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
                 erased.count(Fold(line.substr(1, line.size() - 2))) > 0;
    }
    if (!skipping) text += line + "\r\n";
  }
  // The rewritten sections go at the end, in order of addition, after what was kept.
  for (const auto& topic : topics_) AppendSection(text, *topic);
  WriteFileAtomic(fileName, text);
  // The file now matches the store, so the dropped topics need no further erasing.
  dropped_.clear();
}
