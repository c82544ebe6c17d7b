// Built-ins over the keywords of topics and pictures and the related-topic
// links of topics.
#include <string>

#include "project/containers/keyword_store.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "publish/engine/script_pool.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/native_helpers.h"
#include "script/library/outline_functions.h"
#include "services/ini/ini_file.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"

using namespace scriptlib;

namespace {

// A project that has no project file counts as none, so every keyword built-in then does nothing.
TkaskVrProject* OpenProject() {
  TkaskVrProject* project = VrProject();
  return project != nullptr && !project->ProjectFile.empty() ? project : nullptr;
}

// The topic name of an outline text through the title-to-name map.
std::string TopicNameOf(const std::string& title) {
  // A title with no entry in the map is used as the topic name itself.
  const std::string name = TopicStore().TitleMap.Values(title);
  return name.empty() ? title : name;
}

// Fills the keyword results with the keywords of topic n; with a type letter
// only those of groups of that type ("K" for a group without type).
int CollectKeys(int number, const std::string* letter) {
  // The results are cleared first, so every early return leaves them empty and returns 0.
  TStringList& results = KeywordResults();
  results.Clear();
  TkaskVrProject* project = OpenProject();
  if (project == nullptr) return 0;
  TIniFile32* ini = project->GetKeywordIni();
  if (ini == nullptr) return 0;
  // The keyword section is the topic name of outline line `number`, plus "^" and the language when
  // the topic keyword store has one.
  std::string section = TopicNameOf(OutlineTextAt(OutlineLineOfNumber(number)));
  if (project->TopicKeywords && !project->TopicKeywords->Language.empty())
    section += "^" + project->TopicKeywords->Language;
  TStringList values;
  ini->ReadSectionValues(section, values);
  for (int i = 0; i < values.Count(); ++i) {
    // Each value holds ";"-separated groups of comma-separated keys. With no letter, "a, b;N%c"
    // gives a, b and c; with "N" it gives only c.
    std::string rest = values.ValueFromIndex(i);
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(';');
      std::string group = rest.substr(0, semicolon);
      rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
      std::string type = "K";
      // A group is typed only when its second character is '%'. The type letter is compared as it
      // stands, so "n%c" does not match "N".
      if (group.size() >= 2 && group[1] == '%') {
        type = group.substr(0, 1);
        group.erase(0, 2);
      }
      if (letter != nullptr && type != *letter) continue;
      while (true) {
        const std::size_t comma = group.find(',');
        // Each key is trimmed, and empty keys, such as from ",," or a trailing comma, are skipped.
        const std::string key = Trim(group.substr(0, comma));
        if (!key.empty()) results.Add(key);
        if (comma == std::string::npos) break;
        group.erase(0, comma + 1);
      }
    }
  }
  return results.Count();
}

void AddEntries(TStringList& list, const TStringList* entries) {
  if (entries == nullptr) return;
  // Entries are appended to whatever the list already holds, and a null list is ignored.
  for (int i = 0; i < entries->Count(); ++i) list.Add((*entries)[i]);
}

bool Carries(const TStringList* entries, const std::string& name) {
  if (entries == nullptr) return false;
  // The match ignores case. A null list carries nothing, so "A-B" with an unknown B keeps all of
  // A.
  for (int i = 0; i < entries->Count(); ++i)
    if (SameText((*entries)[i], name)) return true;
  return false;
}

// The entries of the store matching a ","-separated expression of keywords,
// "A+B" (both) and "A-B" (A without B).
void EntriesForExpression(const TkaskVrKeyWord& store, const std::string& expression, TStringList& list) {
  // Results are appended without clearing the list. With A = {t1, t2} and B = {t2, t3}, "A+B" adds
  // t2 and "A-B" adds t1.
  std::string rest = expression;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string term = Trim(rest.substr(0, comma));
    if (!term.empty()) {
      const std::size_t plus = term.find('+');
      const std::size_t minus = term.find('-');
      // '+' is checked before '-', so "A+B-C" is read as A plus the keyword "B-C".
      if (plus != std::string::npos) {
        const TStringList* a = store.GetKeyWordTopics(Trim(term.substr(0, plus)));
        const TStringList* b = store.GetKeyWordTopics(Trim(term.substr(plus + 1)));
        if (a != nullptr && b != nullptr)
          for (int i = 0; i < b->Count(); ++i)
            if (Carries(a, (*b)[i])) list.Add((*b)[i]);
      } else if (minus != std::string::npos) {
        const TStringList* a = store.GetKeyWordTopics(Trim(term.substr(0, minus)));
        const TStringList* b = store.GetKeyWordTopics(Trim(term.substr(minus + 1)));
        if (a != nullptr)
          for (int i = 0; i < a->Count(); ++i)
            if (!Carries(b, (*a)[i])) list.Add((*a)[i]);
      } else {
        AddEntries(list, store.GetKeyWordTopics(term));
      }
    }
    if (comma == std::string::npos) break;
    rest.erase(0, comma + 1);
  }
}

TVariant EntriesForKey(TNativeCall& c, bool pictures) {
  // The list in argument 1 is not cleared. The result is its count after the additions.
  TStringList* list = ScriptStringList(c.Arg(1));
  if (list == nullptr) return TVariant::Int(0);
  TkaskVrProject* project = OpenProject();
  TkaskVrKeyWord* store =
      project == nullptr ? nullptr : (pictures ? project->ImageKeywords.get() : project->TopicKeywords.get());
  if (store == nullptr) return TVariant::Int(list->Count());
  const std::string expression = Text(c, 0);
  if (!expression.empty()) {
    EntriesForExpression(*store, expression, *list);
    return TVariant::Int(list->Count());
  }
  // The keywords of the current topic.
  ScriptOutputCacheable = false;
  TkaskVrKeyWord* topics = project->TopicKeywords.get();
  if (topics == nullptr) return TVariant::Int(list->Count());
  const TkaskTopicKeyWord* current = topics->FindTopic(TopicNameOf(CurrentTopicTitle()));
  if (current != nullptr)
    for (int i = 0; i < current->Count(); ++i) AddEntries(*list, store->GetKeyWordTopics(current->GetKeyWord(i)));
  return TVariant::Int(list->Count());
}

std::string KeyPart(int index, bool bookmark) {
  const TStringList& results = KeywordResults();
  if (index < 0 || index >= results.Count()) return std::string();
  const std::string& entry = results[index];
  // The entry splits at its first '>': keyword before it, bookmark after it. "Index>s1" gives
  // "Index" and "s1". With no '>', the whole entry is the keyword and the bookmark is empty.
  const std::size_t mark = entry.find('>');
  if (mark == std::string::npos) return bookmark ? std::string() : entry;
  return bookmark ? entry.substr(mark + 1) : entry.substr(0, mark);
}


// A keyword given as "anything:word)" is the word; the text as it is else.
std::string KeywordOfMacro(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return Trim(text);
  const std::string rest = text.substr(colon + 1);
  // Text after the colon is cut at the first ')', so "x:Alpha) tail" gives "Alpha". With no ')',
  // the whole rest is trimmed.
  return Trim(rest.substr(0, rest.find(')')));
}

}  // namespace

void RegisterKeywordFunctions() {
  // Scripts of a publication may give topics keywords; a preview writes none.
  RebindNative("SetKeyOf", [](TNativeCall& c) {
    TkaskVrProject* project = OpenProject();
    const std::string keyword = KeywordOfMacro(Text(c, 1));
    const std::string title = OutlineTextAt(OutlineLineOfNumber(c.Arg(0).ToInt()));
    // The keyword is added only while a publication runs, on an open project that has a topic
    // keyword store.
    if (project == nullptr || !PublicationRunning() || keyword.empty() || title.empty() || !project->TopicKeywords)
      return Nothing();
    // The store is saved and the keyword views refreshed only when AddKeyWord reports true.
    if (project->TopicKeywords->AddKeyWord(title, keyword, "", "")) {
      project->SaveTopicKeywords();
      ProjectWindow().RefreshKeywordViews();
    }
    return Nothing();
  });
  RebindNative("GetKeysOf", [](TNativeCall& c) { return TVariant::Int(CollectKeys(c.Arg(0).ToInt(), nullptr)); });
  RebindNative("GetKeysNoteOf", [](TNativeCall& c) {
    // Only the first letter of argument 1, upper-cased, selects the group type.
    const std::string letter = AnsiUpperCase(Text(c, 1).substr(0, 1));
    return TVariant::Int(CollectKeys(c.Arg(0).ToInt(), &letter));
  });
  RebindNative("GetKey", [](TNativeCall& c) { return TVariant::Str(KeyPart(c.Arg(0).ToInt(), false)); });
  RebindNative("GetKeySignet", [](TNativeCall& c) { return TVariant::Str(KeyPart(c.Arg(0).ToInt(), true)); });
  RebindNative("GetTopicsForKey", [](TNativeCall& c) { return EntriesForKey(c, false); });
  RebindNative("GetImagesForKey", [](TNativeCall& c) { return EntriesForKey(c, true); });
  RebindNative("GetTopicLink", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(1));
    if (list == nullptr) return TVariant::Int(0);
    // Unlike the keyword lookups, this one clears the given list first.
    list->Clear();
    TkaskVrProject* project = OpenProject();
    if (project == nullptr) return TVariant::Int(0);
    // A negative record, meaning no topic for that outline line, gives 0.
    const int record = GetTopicRecord(OutlineTextAt(OutlineLineOfNumber(c.Arg(0).ToInt())));
    if (record < 0) return TVariant::Int(0);
    TStringList values;
    project->GetTopicPropertiesIni()->ReadSectionValues("voiraussi." + IntToStr(record), values);
    // Each value of section "voiraussi." plus the record is a related topic, added under its
    // translated title.
    for (int i = 0; i < values.Count(); ++i) list->Add(project->GetTranslatedTopicTitle(values.ValueFromIndex(i)));
    return TVariant::Int(list->Count());
  });
}
