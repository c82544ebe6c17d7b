#pragma once
// The index keywords of a project: for each topic the list of its keywords
// (each with an optional group and sub-keyword), and the reverse index from
// each keyword to the topics that carry it, per content language.
//
// Topic names and keywords compare as the system's string lists do: ASCII
// letters without regard to case, other bytes by their code.
//
// Stored as an INI text: one section per topic (topic name, then "^" and the
// language code for a language other than the first), one line per keyword
// "KEYn=[group%]keyword[>sub-keyword]".
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/ini/string_lists.h"

class TkaskKeyWord {
 public:
  std::string Group;
  std::string SubKeyWord;
  std::string TopicName;
};

// The keywords of one topic, in order of addition.
class TkaskTopicKeyWord {
 public:
  explicit TkaskTopicKeyWord(const std::string& topicName) : TopicName(topicName) {}
  TkaskTopicKeyWord(const TkaskTopicKeyWord&) = delete;
  TkaskTopicKeyWord& operator=(const TkaskTopicKeyWord&) = delete;

  const std::string TopicName;
  // False when the keyword is already in the list; else appends it.
  bool AddKeyWord(const std::string& keyWord, const std::string& group, const std::string& subKeyWord);
  // Nothing when absent.
  void DeleteKeyWord(const std::string& keyWord);
  void Clear() { keyWords_.clear(); }
  int Count() const { return static_cast<int>(keyWords_.size()); }
  int IndexOfKeyWord(const std::string& keyWord) const;
  bool IsValidIndex(int i) const { return i >= 0 && i < Count(); }
  // '' for an index out of range.
  std::string GetKeyWord(int i) const;
  std::string GetGroup(int i) const;
  std::string GetSubKeyWord(int i) const;

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TkaskKeyWord>>> keyWords_;
};

class TkaskVrKeyWord {
 public:
  TkaskVrKeyWord() = default;
  TkaskVrKeyWord(const TkaskVrKeyWord&) = delete;
  TkaskVrKeyWord& operator=(const TkaskVrKeyWord&) = delete;

  // Two-letter code of the active content language, '' for the project's
  // first language; the next load or save works on that language's sections.
  std::string Language;
  // The topic entry last reached by AddKeyWord or FindTopic (none when it was dropped).
  TkaskTopicKeyWord* CurrentTopic = nullptr;

  void Clear();
  // True when the keyword is new for the topic.
  bool AddKeyWord(const std::string& topic, const std::string& keyWord, const std::string& subKeyWord,
                  const std::string& group);
  // Each piece of a comma-separated list, as AddKeyWord; empty pieces are
  // skipped. The answer for the last piece added; false when none was.
  bool AddKeyWordList(const std::string& topic, const std::string& keyWords, const std::string& subKeyWord,
                      const std::string& group);
  // Drops the topic entry or the keyword entry that becomes empty. The names
  // are taken by value: they may be texts of the store itself (a topic of
  // GetKeyWordTopics), which these edits free.
  void RemoveTopicKeyWord(std::string topic, std::string keyWord);
  void DeleteKeyWord(std::string keyWord);

  int KeyWordCount() const { return static_cast<int>(keyWords_.size()); }
  // Keyword at index i in sorted order; '' out of range.
  std::string GetKeyWordName(int i) const;
  // Every keyword in sorted order, each followed by CR LF, the whole trimmed.
  std::string GetKeyWordsText() const;
  // The names of the topics that carry the keyword; none when it is not in the store.
  const TStringList* GetKeyWordTopics(const std::string& keyWord) const;
  TkaskTopicKeyWord* FindTopic(const std::string& topic);

  // Clears the store, then reads the file when it exists; whether it exists.
  bool LoadFromFile(const std::string& fileName);
  void LoadFromText(const std::string& text);
  // Rewrites, in the file, the sections of the active language for every
  // topic of the store and for every topic whose last keyword was removed
  // since the store was loaded; other sections stay as they are. The file is
  // written whole through a temporary file (EFCreateError when it cannot be).
  void SaveToFile(const std::string& fileName);
  // Every topic's section in a new INI text.
  void SaveToText(std::string& text) const;

 private:
  struct TKeyWordTopics {
    std::string keyWord;  // as first added
    TFStringList topics;
    std::unordered_map<std::string, bool> folded;  // the same names, folded, for look-ups
  };
  void Load(class TIniFile32& ini);
  std::string Suffix() const { return Language.empty() ? std::string() : "^" + Language; }
  void DropTopic(TkaskTopicKeyWord* entry);
  void RemoveTopicFromKeyWord(const std::string& topic, const std::string& keyWord);
  void AppendSection(std::string& text, const TkaskTopicKeyWord& topic) const;

  std::vector<std::unique_ptr<TkaskTopicKeyWord>> topics_;             // in order of addition
  std::unordered_map<std::string, TkaskTopicKeyWord*> topicIndex_;     // folded name -> entry
  // Keyed by the folded keyword; the sorted order is built when asked for.
  std::unordered_map<std::string, TKeyWordTopics> keyWords_;
  void SortKeyWords() const;
  mutable std::vector<const std::string*> sorted_;
  mutable bool sortedValid_ = false;
  // Topics whose entry was dropped since the load (folded name -> name): their
  // sections must go from the file at the next save.
  std::map<std::string, std::string> dropped_;
};
