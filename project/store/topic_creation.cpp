/*
 * Creates, deletes, restores and changes topics of the store, and keeps the global pages' name,
 * number and cache lists. A new topic's record is appended at the file's end through the chain
 * writer. It is then entered in both outlines (tslindex with the record number as text,
 * IndexRubrique with the title) and in TitleMap as title=name. Deleting puts every record of a
 * subtree on the deleted chain, a list linked through NextDeleted from the stored head, which
 * restoring unlinks again. Most store edits open a TTopicStoreEdit, report touched records with
 * Note and end with Commit, whose answer decides their result.
 */
#include "project/store/topic_creation.h"

#include <functional>
#include <unordered_set>
#include <vector>

#include "objects/tab_sets/topic_references.h"
#include "project/store/store_invariants.h"
#include "project/store/topic_chain.h"
#include "services/messages/message_table.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/toolbox/object_values.h"
#include "services/projects/topic_node_flags.h"

namespace {
// A fresh record with the properties of a new topic.
TTopicRecord NewRecord(const std::string& name, const std::string& macros, int style, int window, int margin,
                       int screen, bool inContents, bool compile) {
  TTopicRecord rec;
  // Cleared first so that every field not set below holds the empty-record values.
  ClearTopicRecord(rec);
  rec.Name.Set(name);
  rec.EntryMacros.Set(macros);
  rec.Style = static_cast<std::uint8_t>(style);
  rec.WindowIndex = static_cast<std::uint8_t>(window);
  rec.Margin = static_cast<std::uint16_t>(margin);
  rec.Screen = static_cast<std::uint16_t>(screen);
  // Booleans are stored as 255 for true and 0 for false; readers test for nonzero, as
  // RestoreDeletedTopicNow does.
  rec.InContents = inContents ? 255 : 0;
  rec.Compile = compile ? 255 : 0;
  // An empty text still claims an (empty) stream, as every record does.
  rec.StorageFlags = kFlagCompressed;
  return rec;
}

}  // namespace

// Writes a new record at the end of the store; -1 when it could not be written.
int TTopicStore::AppendRecord(TTopicRecord& rec, const std::string& text) {
  TTopicFile& file = StoreFile();
  if (!file.IsOpen()) return -1;
  // The record count is the next free number; WriteRecordChain takes n equal to the count as a new
  // record and writes it first, so the file never has a gap.
  const int n = file.Count();
  std::string error;
  // On failure the chain writer truncates the file back to its old count, so no record is left
  // appended; the message joins the translated prefix and the writer's reason.
  if (!WriteRecordChain(file, rec, n, text, &error)) {
    FailEdit(MsgTopicNotAdded() + error);
    return -1;
  }
  return n;
}

namespace {
// "$$" in a new topic's macros and text stands for its title; the record is
// written once, with the title already in place.
void PutTitle(const std::string& title, TTopicRecord& rec, std::string& text) {
  // An empty title leaves the $$ markers in place.
  if (title.empty()) return;
  rec.EntryMacros.Set(ReplaceText(rec.EntryMacros.Get(), "$$", title));
  text = ReplaceText(text, "$$", title);
}

void MarkNode(TTopicStore& store, int item, const TNewTopic& t) {
  // Style 2 and style 3 each set one node flag; the fourth flag is cleared for every new topic.
  SetTopicNodeFlags(store, item, t.InContents, t.Style == 2, t.Style == 3, false, t.Compile);
}

// A null line list gives an empty text.
std::string TextOf(const TStringList* lines) { return lines != nullptr ? lines->Text() : std::string(); }

// Records and titles of item `node` and everything below it, the item's own last.
void CollectRecords(TOutlineNode* node, std::vector<std::pair<int, std::string>>& out) {
  // Depth-first with an explicit stack, and the visit order reversed puts each item after
  // everything below it: root R with children A, B is visited R, B, A and collected A, B, R.
  std::vector<TOutlineNode*> stack{node};
  std::vector<TOutlineNode*> order;
  while (!stack.empty()) {
    TOutlineNode* n = stack.back();
    stack.pop_back();
    order.push_back(n);
    for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->Child(i));
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    out.emplace_back(static_cast<int>((*it)->Data), (*it)->Text());
}

}  // namespace

// The records on the deleted chain, in order; a chain that loops or leaves the
// file is followed no further.
std::vector<int> TTopicStore::DeletedChain() {
  std::vector<int> chain;
  std::unordered_set<int> seen;
  TTopicFile& file = StoreFile();
  int n = GetDeletedChainHead();
  TTopicRecord rec;
  // The seen set ends the walk at a number met twice, as does a number outside the file; a
  // negative link such as -1 ends the chain.
  while (n >= 0 && n < file.Count() && seen.insert(n).second) {
    chain.push_back(n);
    file.Read(n, rec);
    n = rec.NextDeleted;
  }
  return chain;
}

// A pages object bound to no store works on the active store.
TTopicStore& TGlobalPages::Store() { return store_ != nullptr ? *store_ : TopicStore(); }

void TGlobalPages::Clear() {
  Names.Clear();
  Numbers.Clear();
  Cache.Clear();
}

int TGlobalPages::IndexOf(const std::string& name) const { return Names.IndexOf(name); }

std::string TGlobalPages::GetPage(const std::string& name) {
  // The cache holds encoded texts and is consulted before the store; a cached value that decodes
  // empty counts as not cached.
  const std::string cached = DecodeObjectValue(Cache.Values(name));
  if (!cached.empty()) return cached;
  const int i = IndexOf(name);
  // Names and Numbers are parallel lists; a name without a number gives the empty text.
  if (i < 0 || i >= Numbers.Count()) return std::string();
  return Store().ReadTextAt(RecordNumberFromText(Numbers[i]));
}

void TGlobalPages::SetPage(const std::string& pageName, const std::string& pageText) {
  // An empty page text is written as one space.
  const std::string text = pageText.empty() ? std::string(" ") : pageText;
  // Names are trimmed before lookup, so " A " and "A" are the same page.
  const std::string name = Trim(pageName);
  const int i = IndexOf(name);
  // A new page gets a record at the file's end; its name and number are added only when that write
  // succeeded, keeping both lists parallel.
  if (i < 0) {
    const int n = Store().AppendGlobalPageRecord(name, text);
    if (n < 0) return;
    Names.Add(name);
    Numbers.Add(IntToStr(n));
  } else if (i < Numbers.Count()) {
    const int n = RecordNumberFromText(Numbers[i]);
    // A failed write returns before the cache is touched.
    if (n >= 0 && n < Store().GetRecordCount() && !Store().WriteTextAt(n, text)) return;
  }
  // The next GetPage for this name answers from this entry without reading the store.
  Cache.SetValues(name, EncodeObjectValue(text));
}

void TGlobalPages::Exchange(const std::string& name1, const std::string& name2) {
  const int a = IndexOf(name1), b = IndexOf(name2);
  // Names and numbers are swapped together, so each name keeps its own record.
  if (a < 0 || b < 0 || a >= Numbers.Count() || b >= Numbers.Count()) return;
  Names.Exchange(a, b);
  Numbers.Exchange(a, b);
}

void TGlobalPages::Delete(const std::string& name) {
  const int i = IndexOf(name);
  if (i < 0) return;
  Names.Delete(i);
  // Only the lists and the cache forget the page; its record stays in the store file.
  if (i < Numbers.Count()) Numbers.Delete(i);
  const int c = Cache.IndexOfName(name);
  if (c >= 0) Cache.Delete(c);
}

// ==================================================================== creating

int TTopicStore::AppendTopicRecord(const std::string& title, const std::string& name, const std::string& macros,
                                   int style, int window, int margin, int screen, const TStringList* lines,
                                   bool inContents, bool compile) {
  // Callers such as AddTopic already hold an edit of their own when they call here.
  TTopicStoreEdit edit(*this);
  TTopicRecord rec = NewRecord(name, macros, style, window, margin, screen, inContents, compile);
  // The record carries the project version current at its creation.
  rec.Version.Set(H().GetProjectVersion());
  std::string text = TextOf(lines);
  // The title goes in before the write, so the record is written once.
  PutTitle(title, rec, text);
  const int n = AppendRecord(rec, text);
  if (n < 0) return -1;
  Note(TStoreChange::TopicsAdded, n);
  if (!edit.Commit()) return -1;
  // The map id is assigned only after a successful commit; a failed edit leaves it unassigned.
  if (!title.empty()) H().AssignNextMapId(title);
  return n;
}

int TTopicStore::AppendGlobalPageRecord(const std::string& name, const std::string& text) {
  TTopicStoreEdit edit(*this);
  // Style 4, out of the contents and not compiled; unlike topic records it gets no version.
  TTopicRecord rec = NewRecord(name, "", 4, 0, 0, 0, false, false);
  const int n = AppendRecord(rec, text);
  if (n < 0) return -1;
  // The caller names the page in the project file's list of pages.
  MarkProjectChanged();
  Note(TStoreChange::TopicText, n);
  return edit.Commit() ? n : -1;
}

int TTopicStore::AppendEmptyTopicRecord(const std::string& name) {
  TTopicStoreEdit edit(*this);
  TTopicRecord rec = NewRecord(name, "", 1, 0, 0, 0, true, true);
  // The version is set only when a project object exists, whereas AppendTopicRecord always asks
  // for it.
  if (H().HasProjectObject()) rec.Version.Set(H().GetProjectVersion());
  const int n = AppendRecord(rec, std::string());
  if (n < 0) return -1;
  Note(TStoreChange::TopicsAdded, n);
  if (!edit.Commit()) return -1;
  // The map id is keyed by the name here, there being no title.
  H().AssignNextMapId(name);
  return n;
}

int TTopicStore::NewCurrentTopicRecord(const std::string& title, const std::string& name, bool compile, bool inContents,
                          const TStringList* lines, int screen, int margin, int window, int style,
                          const std::string& macros) {
  TTopicStoreEdit edit(*this);
  // The current topic is saved first, so its editor text reaches its own record before the new
  // record becomes current.
  if (GetCurrentTopicIndex() >= 0) SaveCurrentTopic();
  TTopicRecord rec = NewRecord(name, Trim(macros), style, window, margin, screen, inContents, compile);
  // One timestamp for both fields, prefixed C: and M:, so a new topic's creation and modification
  // times are equal.
  const std::string now = DateTimeToStr(Now());
  rec.Created.Set("C:" + now);
  rec.Modified.Set("M:" + now);
  rec.Version.Set(H().GetProjectVersion());
  std::string text = TextOf(lines);
  // A text of nothing but blanks is stored empty.
  if (Trim(text).empty()) text.clear();
  PutTitle(title, rec, text);
  const int n = AppendRecord(rec, text);
  if (n < 0) return -1;
  Note(TStoreChange::TopicsAdded, n);
  if (!edit.Commit()) return -1;
  // The work list is emptied only once the record is committed.
  V().TopicWorkList.Clear();
  if (!title.empty()) H().AssignNextMapId(title);
  // The new record is the current topic from now on: the editor and its
  // snapshot hold its text, so that saving the current topic never writes the
  // previous topic's text into it.
  if (LoadTopicByIndex(n)) LoadCurrentTopic();
  return n;
}

int TTopicStore::AddTopic(const std::string& title, int node, const std::string& name, const TNewTopic& t) {
  TTopicStoreEdit edit(*this);
  const TStoreChangeCheck check(*this);
  const int n = AppendTopicRecord(title, name, t.Macros, t.Style, t.Window, t.Margin, t.Screen, t.Lines, t.InContents,
                                  t.Compile);
  if (n < 0) return -1;
  // Both outlines get a child under the same node with n as data, tslindex showing the number and
  // IndexRubrique the title.
  tslindex.AddChild(node, IntToStr(n), n);
  const int item = IndexRubrique.AddChild(node, title, n);
  MarkNode(*this, item, t);
  TitleMap.Add(title + "=" + name);
  MarkProjectChanged();
  // Returns the outline item, not the record number.
  return edit.Commit() ? item : -1;
}

int TTopicStore::AddTopicUnique(std::string& title, int node, std::string name, const TNewTopic& t) {
  // Title is in and out: the caller gets back the title actually used, defaulting to the name and
  // with blanks made non-breaking.
  if (title.empty()) title = name;
  const std::string old = title;
  title = BlanksToNbsp(title);
  TOutline& outline = IndexRubrique;
  // GetTextItem answers above 0 for a title already present; the first free suffix from 0 up is
  // taken, e.g. with Intro and Intro plus separator plus 0 both taken the title becomes Intro plus
  // separator plus 1.
  if (outline.GetTextItem(title) > 0) {
    const std::string stem = title;
    for (int k = 0;; ++k) {
      const std::string candidate = stem + outline.ItemSeparator + IntToStr(k);
      if (outline.GetTextItem(candidate) == 0) {
        title = candidate;
        break;
      }
    }
    // The name follows the new title only when it equalled the title, before or after the blank
    // conversion; a distinct name is kept.
    if (name == old || name == stem) name = title;
  }
  // The inline editor ends enabled after the add, whatever its state before.
  V().InlineEditorEnabled = false;
  const int item = AddTopic(title, node, name, t);
  V().InlineEditorEnabled = true;
  return item;
}

int TTopicStore::AddTopicNamed(const std::string& title, int node, std::string& name, const TNewTopic& t) {
  // Unlike AddTopicUnique, a taken title is not made unique and the name is left as given.
  std::string used = title.empty() ? name : title;
  used = BlanksToNbsp(used);
  return AddTopic(used, node, name, t);
}

int TTopicStore::CreateTopic(const std::string& title, int node, const std::string& name, const TNewTopic& t,
                             TTopicPlace place) {
  TTopicStoreEdit edit(*this);
  const TStoreChangeCheck check(*this);
  MarkProjectChanged();
  const std::string used = title.empty() ? name : title;
  TTopicStoreView& view = V();
  view.CurrentTitle = used;
  // Saves the current topic, appends the record and makes it the current topic.
  const int n = NewCurrentTopicRecord(used, name, t.Compile, t.InContents, t.Lines, t.Screen, t.Margin, t.Window,
                                      t.Style, t.Macros);
  if (n < 0) return -1;
  TOutline& outline = IndexRubrique;
  if (place == TTopicPlace::Under) {
    tslindex.AddChild(node, IntToStr(n), n);
    const int item = outline.AddChild(node, used, n);
    TitleMap.Add(used + "=" + name);
    // Only a real parent item (1 and up) is expanded.
    if (node >= 1) outline.Items(node)->Expanded = true;
    outline.SetSelectedItem(item);
    MarkNode(*this, item, t);
    H().SetSelectedNodeIndex(item);
    return edit.Commit() ? item : -1;
  }
  // Only tslindex gets a new item here; IndexRubrique must already hold the title's item, of which
  // only the data and flags are set.
  tslindex.Insert(node, IntToStr(n), n);
  TitleMap.Add(used + "=" + name);
  // The item the caller prepared must carry the new record, or the title
  // would lead to record 0.
  int item = node >= 1 && node <= outline.ItemCount() && outline.Items(node)->Text() == used
                 ? node
                 : outline.GetTextItem(used);
  // Items from 2 up take the record; 0 is GetTextItem's not-found answer.
  if (item >= 2) {
    outline.Items(item)->Data = n;
    MarkNode(*this, item, t);
  }
  if (node >= 1 && node <= outline.ItemCount()) outline.Items(node)->Expanded = true;
  const int selected = outline.SelectedItem();
  // The selection steps back one item, never below item 1.
  if (selected > 1) outline.SetSelectedItem(selected - 1);
  return edit.Commit() ? item : -1;
}

int TTopicStore::CreateTopicUnder(const std::string& title, int node, const std::string& name, const TNewTopic& t) {
  return CreateTopic(title, node, name, t, TTopicPlace::Under);
}

int TTopicStore::CreateTopicAfter(const std::string& title, int node, const std::string& name, const TNewTopic& t) {
  return CreateTopic(title, node, name, t, TTopicPlace::After);
}

// ==================================================================== deleting and restoring

TStoreResult TTopicStore::DeleteTopic(int node) {
  TTopicStoreEdit edit(*this);
  try {
    // An exception from the work is handed to Fail with the translated message, so it never leaves
    // this method; Commit gives the result.
    DeleteTopicNow(node);
  } catch (const std::exception& e) {
    Fail(MsgTopicNotWritten() + e.what());
  }
  return edit.Commit();
}

void TTopicStore::DeleteTopicNow(int node) {
  const TStoreChangeCheck check(*this);
  TTopicStoreView& view = V();
  TOutline& outline = IndexRubrique;
  // Items below 2 and past the outline's end are ignored.
  if (node < 2 || node > outline.ItemCount()) return;
  const std::string title = outline.Items(node)->Text();
  // The restore point is made before anything is changed.
  if (view.RestorePointEveryChange) H().CreateRestorePoint("Effacement rubrique \"" + title + "\"", true);
  view.ProjectChanged = true;
  MarkProjectChanged();

  std::vector<std::pair<int, std::string>> records;
  CollectRecords(outline.Items(node), records);
  // A title containing DEF_ drops a definition named by what follows its first underscore, e.g.
  // DEF_Term removes Term.
  for (const auto& entry : records) {
    const std::string& t = entry.second;
    const std::size_t def = t.find("DEF_");
    if (def != std::string::npos) {
      const std::size_t underscore = t.find('_');
      const int i = StoreLists().Definitions.IndexOf(t.substr(underscore + 1));
      if (i >= 0) StoreLists().Definitions.Delete(i);
    }
  }

  // Held and detached until the end however it comes: a write refused half
  // way leaves the edit to be undone, not the outlines held.
  struct THold {
    TOutline& topics;
    TOutline& index;
    std::function<void()> onClick;
    // OnClick is saved and cleared so no click is handled while items vanish; the destructor ends
    // both updates in reverse order and puts the handler back.
    THold(TOutline& t, TOutline& x) : topics(t), index(x), onClick(t.OnClick) {
      topics.OnClick = nullptr;
      topics.BeginUpdate();
      index.BeginUpdate();
    }
    ~THold() {
      index.EndUpdate();
      topics.EndUpdate();
      topics.OnClick = onClick;
    }
  } hold(outline, tslindex);

  // Every topic of the subtree goes onto the deleted chain, so each one can be
  // restored; a record already on the chain is not chained twice.
  TTopicFile& file = StoreFile();
  std::vector<int> chain = DeletedChain();
  std::unordered_set<int> onChain(chain.begin(), chain.end());
  int head = GetDeletedChainHead();
  // The stored head is kept only if the walk reached it; a head outside the file starts a fresh
  // chain ending at -1.
  if (!onChain.count(head)) head = -1;
  for (const auto& [n, t] : records) {
    RemoveTopicReferences(t);
    // A record already on the chain is skipped, so the chain never links a record to itself or
    // loops.
    if (n < 0 || n >= file.Count() || onChain.count(n)) continue;
    TTopicRecord rec;
    file.Read(n, rec);
    // A continuation record belongs to another topic's text and is not chained.
    if (IsContinuationRecord(rec)) continue;
    // Each record links to the previous head and becomes the head: records A, B, R from
    // CollectRecords give the chain R, B, A, old head.
    rec.NextDeleted = head;
    file.Write(n, rec);
    ReloadCurrentRecordIf(n);
    Note(TStoreChange::TopicsRemoved, n);
    head = n;
    onChain.insert(n);
    // The head is stored after each record, so a later write that throws still leaves the records
    // chained so far reachable.
    SetDeletedChainHead(head);
    UnregisterLinksOf(n);
  }

  for (const auto& entry : records) {
    // TitleMap lines are title=name, so each entry is found by its title.
    const int i = TitleMap.IndexOfName(entry.second);
    if (i >= 0) TitleMap.Delete(i);
  }
  outline.Delete(node);
  // Both outlines share item numbering; tslindex is trimmed only where it holds that item.
  if (node <= tslindex.ItemCount()) tslindex.Delete(node);
  Note(TStoreChange::TopicsRemoved);
  ResetTitleCache();
}

void TTopicStore::ReadDeletedRecord(int n, std::string& name, int& nextDeleted) {
  name.clear();
  // Out-of-range n gives an empty name and -1, the chain's end mark.
  nextDeleted = -1;
  TTopicFile& file = StoreFile();
  if (n < 0 || n >= file.Count()) return;
  TTopicRecord rec;
  file.Read(n, rec);
  name = rec.Name.Get();
  nextDeleted = rec.NextDeleted;
}

TStoreResult TTopicStore::RestoreDeletedTopic(int node, int n, int predecessor, int successor,
                                              const std::string& title) {
  // The caller's neighbours may be stale: the chain itself says where n is.
  (void)predecessor;
  (void)successor;
  TTopicStoreEdit edit(*this);
  try {
    RestoreDeletedTopicNow(node, n, title);
  } catch (const std::exception& e) {
    Fail(MsgTopicNotWritten() + e.what());
  }
  return edit.Commit();
}

void TTopicStore::RestoreDeletedTopicNow(int node, int n, const std::string& title) {
  const TStoreChangeCheck check(*this);
  TTopicFile& file = StoreFile();
  if (n < 0 || n >= file.Count()) return;
  TTopicRecord rec;
  file.Read(n, rec);
  // A continuation record is no topic and is never restored.
  if (IsContinuationRecord(rec)) return;

  // Unlink n where it really is on the chain: the caller's neighbours may be
  // stale, and a wrong unlink would lose the records after it.
  const std::vector<int> chain = DeletedChain();
  for (std::size_t k = 0; k < chain.size(); ++k) {
    if (chain[k] != n) continue;
    // Taking out the head moves the stored head; otherwise the record before n is rewritten to
    // skip it, e.g. restoring 5 from 7, 5, 3 sets record 7's link to 3. An n not on the chain
    // unlinks nothing but is still restored.
    const int next = k + 1 < chain.size() ? chain[k + 1] : -1;
    if (k == 0) {
      SetDeletedChainHead(next);
    } else {
      TTopicRecord before;
      file.Read(chain[k - 1], before);
      before.NextDeleted = next;
      file.Write(chain[k - 1], before);
    }
    break;
  }
  // Style is forced to 1, whatever it was.
  rec.Style = 1;
  rec.NextDeleted = -1;
  file.Write(n, rec);
  ReloadCurrentRecordIf(n);

  TOutline& outline = IndexRubrique;
  tslindex.AddChild(node, IntToStr(n), n);
  const int item = outline.AddChild(node, title, n);
  if (node >= 1) outline.Items(node)->Expanded = true;
  // An entry already present for the title is kept.
  if (TitleMap.IndexOfName(title) < 0) TitleMap.Add(title + "=" + rec.Name.Get());
  SetTopicNodeFlags(*this, item, rec.InContents != 0, false, false, false, rec.Compile != 0);
  ResetTitleCache();
  outline.SetSelectedItem(item);
  MarkProjectChanged();
  Note(TStoreChange::TopicsAdded, n);
}

// ==================================================================== changing

TStoreResult TTopicStore::ReplaceInTopic(const std::string& oldText, const std::string& newText, int n) {
  TTopicFile& file = StoreFile();
  // An empty search text would match everywhere; it returns success without touching anything.
  if (n < 0 || n >= file.Count() || oldText.empty()) return TStoreResult::Success();
  TTopicStoreEdit edit(*this, true);
  TTopicRecord rec;
  file.Read(n, rec);
  const std::string macros = rec.EntryMacros.Get();
  const std::string newMacros = ReplaceText(macros, oldText, newText);
  // The main-language text, whatever language is active.
  TTopicRecord head;
  // The whole chain is read into a head record of its own; rec keeps the fields to write back.
  const std::string text = ReadRecordChain(file, head, n);
  const std::string newTextAll = ReplaceText(text, oldText, newText);
  // Nothing to replace: the edit commits without a write.
  if (newMacros == macros && newTextAll == text) return edit.Commit();
  rec.EntryMacros.Set(newMacros);
  // Protection, reserved word, creation date and version are written back unchanged; the change is
  // noted only when the write succeeded.
  if (WriteTopicChain(file, rec, n, newTextAll, rec.Protected, rec.ReservedWord, rec.Created.Get(), rec.Version.Get()))
    Note(TStoreChange::TopicText, n);
  const TStoreResult result = edit.Commit();
  ReloadCurrentRecordIf(n);
  return result;
}

TStoreResult TTopicStore::RenameTopicName(const std::string& oldName, const std::string& newName, int node) {
  TTopicStoreEdit edit(*this);
  const TStoreChangeCheck check(*this);
  TTopicStoreView& view = V();
  TIniFile32 keys(ProjectBase() + ".KEY");
  std::vector<std::string> suffixes{std::string()};
  for (const std::string& lang : H().GetProjectLanguages())
    if (lang.size() > 2) suffixes.push_back("^" + lang.substr(0, 2));
  for (const std::string& suffix : suffixes) {
    const std::string from = oldName + suffix, to = newName + suffix;
    if (from == to) continue;
    std::vector<std::string> values;
    // Keys are read from KEY0 up to the first empty one: KEY0 and KEY1 set with KEY2 empty moves
    // two values.
    for (int k = 0;; ++k) {
      const std::string v = keys.ReadString(from, "KEY" + IntToStr(k), "");
      if (v.empty()) break;
      values.push_back(v);
    }
    if (values.empty()) continue;
    // The old section is erased and its values rewritten under the new name, numbered again from
    // KEY0; a section without keys is left as it is.
    keys.EraseSection(from);
    for (std::size_t k = 0; k < values.size(); ++k)
      keys.WriteString(to, "KEY" + IntToStr(static_cast<int>(k)), values[k]);
  }
  TOutline& outline = IndexRubrique;
  if (node >= 1 && node <= outline.ItemCount()) {
    const std::string title = outline.Items(node)->Text();
    const int i = TitleMap.IndexOfName(title);
    if (i >= 0)
      TitleMap.Put(i, title + "=" + newName);
    else
      TitleMap.Add(title + "=" + newName);
    MarkProjectChanged();
    Note(TStoreChange::TopicsRenamed, GetNodeRecord(node));
  }
  // The view's name is set even when node is outside the outline.
  view.CurrentName = newName;
  H().SetModified();
  const TStoreResult result = edit.Commit();
  view.RefreshCurrentTopic();
  return result;
}
