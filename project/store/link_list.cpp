/*
 * Implements the link commands of TTopicStore and the compile prefix of topics. MakeEntry builds
 * link list entries around the three separator characters, and ParseEntry splits them.
 * InsertTopicLink, RegisterTopicLink and RegisterEditorLink add entries. Unlink and
 * UnregisterLinksOf remove them, and UnregisterLinksOf also writes captions back into the source
 * topics. TNoSourceReader opens a project's .rvr settings store and turns the lines of its
 * no-source streams into REF markup for the prefix.
 */
#include "project/store/link_list.h"

#include <memory>

#include "project/containers/kask_storage.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/link_markup.h"


namespace {
// One parsed entry; both records stay -1 until ParseEntry fills them.
struct TLinkEntry {
  std::string Caption, Markup;
  int Source = -1, Target = -1;
};

// Each separator is searched for only after the one before it, so the parts must come in order.
// For example, an entry with caption Voir, markup JMP(Voir,Intro), source 12 and target 40 parses
// back to exactly those four values.
bool ParseEntry(const std::string& line, TLinkEntry& entry) {
  const std::size_t a = line.find(kLinkCaptionEnd);
  const std::size_t b = line.find(kLinkMarkupEnd, a == std::string::npos ? 0 : a + 1);
  const std::size_t c = line.find(kLinkSourceEnd, b == std::string::npos ? 0 : b + 1);
  // When any separator is missing, the entry is reported as unreadable and left unchanged.
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
  entry.Caption = line.substr(0, a);
  entry.Markup = line.substr(a + 1, b - a - 1);
  // A part that is not a number gives -1 as the source but -2 as the target, which differs from
  // the -1 that stands for the table of contents.
  entry.Source = StrToIntDef(Trim(line.substr(b + 1, c - b - 1)), -1);
  entry.Target = StrToIntDef(Trim(line.substr(c + 1)), -2);
  return true;
}

std::string MakeEntry(const std::string& caption, const std::string& markup, int source, int target) {
  return caption + kLinkCaptionEnd + markup + kLinkMarkupEnd + IntToStr(source) + kLinkSourceEnd + IntToStr(target);
}

}  // namespace

// The selection that may become a link: a failure without message when there
// is none, with the author's message when it is too long.
TStoreResult TTopicStore::TakeSelection(std::string& selection) {
  selection = View().SelectedText();
  if (selection.empty()) return TStoreResult::Failure();
  // With the limit at 99, a selection of 100 characters or more is refused with the message, and
  // one of 99 passes.
  if (selection.size() > kLongestLinkSelection) return TStoreResult::Failure("Lien trop long !");
  return TStoreResult::Success();
}

namespace {
// The caption of a link markup without entry: its caption part, cut before
// the first "^".
std::string CutAtCaret(const std::string& text) { return text.substr(0, text.find('^')); }

}  // namespace

void TTopicStore::Unlink(bool keepTarget) {
  TTopicStoreView& view = View();
  const std::string selection = view.SelectedText();
  if (selection.empty()) return;
  TStringList& links = StoreLists().LinkList;
  // The key is the trimmed markup body, the markup separator and the current topic's record. It
  // therefore matches an entry made in this topic for this markup, and the first entry containing
  // it is taken.
  const std::string key = Trim(GetMarkupBody(selection)) + kLinkMarkupEnd + IntToStr(GetCurrentTopicIndex());
  int found = -1;
  for (int i = 0; i < links.Count() && found < 0; ++i)
    if (links[i].find(key) != std::string::npos) found = i;
  if (found >= 0) {
    // A registered link becomes its caption again, the text before the caption separator, and its
    // entry leaves the list.
    view.ReplaceSelection(links[found].substr(0, links[found].find(kLinkCaptionEnd)));
    links.Delete(found);
  } else {
    std::string target, caption;
    SplitLinkMarkup(selection, target, caption);
    // For an unregistered link, keepTarget with a ':' in the selection keeps the target part up to
    // its last comma. Otherwise the caption is kept. Either way the text is cut before the first
    // caret.
    if (keepTarget && selection.find(':') != std::string::npos) {
      const std::size_t comma = target.rfind(',');
      view.ReplaceSelection(CutAtCaret(comma == std::string::npos ? target : target.substr(0, comma)));
    } else {
      view.ReplaceSelection(CutAtCaret(caption));
    }
  }
  // The topic is saved first and only then flagged as modified in the editor.
  SaveCurrentTopic();
  view.SetEditorModified(true);
}

namespace {
// The project's settings store, or another project's, read without changing
// it; "" for a stream it does not hold or a store that does not exist.
class TNoSourceReader {
 public:
  explicit TNoSourceReader(const std::string& storeFile) {
    // A missing or unnamed store leaves storage_ null, so Open() is false and References() returns
    // an empty string.
    if (storeFile.empty() || !FileExists(storeFile)) return;
    try {
      storage_ = std::make_unique<TkaskStorage>();
      storage_->OpenFile(storeFile);
      // An open that fails or throws also leaves no storage, never a half-open one.
      if (!storage_->IsOpen()) storage_.reset();
    } catch (const std::exception&) {
      storage_.reset();
    }
  }
  bool Open() const { return storage_ != nullptr; }
  // One "<<REF(line)>>" per non-empty line of a stream.
  std::string References(const std::string& stream) {
    // For example, a stream with the lines a, an empty line and b gives <<REF(a)>><<REF(b)>>. A
    // stream that cannot be read gives an empty string.
    std::string out;
    if (!storage_) return out;
    std::string text;
    try {
      text = storage_->ReadText(stream);
    } catch (const std::exception&) {
      return out;
    }
    TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i)
      if (!lines[i].empty()) out += "<<REF(" + lines[i] + ")>>";
    return out;
  }

 private:
  std::unique_ptr<TkaskStorage> storage_;
};

const char* const kProjectNoSource = "Projet.nosource";


}  // namespace

TStoreResult TTopicStore::InsertTopicLink(int node) {
  TTopicStoreView& view = View();
  view.LeaveLinkMode();
  TOutline& outline = IndexRubrique;
  // Item 1 is taken as the table of contents, and every other valid item is a topic.
  if (node < 1 || node > outline.ItemCount()) return TStoreResult::Failure();
  const std::string title = outline.Items(node)->Text();
  // Topics of style 3 cannot be link targets.
  if (node >= 2 && GetTopicStyle(title) == 3) return TStoreResult::Failure();
  std::string selection;
  if (TStoreResult taken = TakeSelection(selection); !taken) return taken;
  // When popup links are on, the target gets a leading %.
  const std::string mark = view.PopupLinks() ? "%" : "";
  std::string target, targetRecord;
  if (node >= 2) {
    const std::string name = TitleMap.Values(title);
    // The name from TitleMap wins over the outline title, and either is cut to 100 characters.
    target = (name.empty() ? title : name).substr(0, 100);
    targetRecord = IntToStr(static_cast<int>(outline.Items(node)->Data));
  } else {
    target = "Table des Matières"_a;
    targetRecord = "-1";
  }
  const std::string markup = "JMP(" + selection + "," + mark + target + ")";
  if (view.SourcePageActive()) view.ReplaceSelection("<<" + markup + ">>");
  // Same layout as MakeEntry: caption, markup, current topic record, and the target record (-1 for
  // the contents).
  StoreLists().LinkList.Add(selection + kLinkCaptionEnd + markup + kLinkMarkupEnd + IntToStr(GetCurrentTopicIndex()) +
                            kLinkSourceEnd + targetRecord);
  SaveCurrentTopic();
  return TStoreResult::Success();
}

TStoreResult TTopicStore::InsertLinkMarkup(const std::string& target) {
  TTopicStoreView& view = View();
  std::string selection;
  TStoreResult taken = TakeSelection(selection);
  // The topic is saved only when a selection was taken, but link mode is left on both outcomes,
  // and the selection's result is what is returned.
  if (taken) {
    // The colon before the target marks this markup as a jump by name.
    if (view.SourcePageActive()) view.ReplaceSelection("<<JMP(" + selection + ",:" + target + ")>>");
    SaveCurrentTopic();
  }
  view.LeaveLinkMode();
  return taken;
}

void TTopicStore::RegisterTopicLink(const std::string& caption, const std::string& prefix, int sourceNode,
                                    int targetNode) {
  TOutline& outline = IndexRubrique;
  // Any node outside the outline means nothing is registered.
  if (sourceNode < 1 || sourceNode > outline.ItemCount() || targetNode < 1 || targetNode > outline.ItemCount()) return;
  const TOutlineNode* source = outline.Items(sourceNode);
  const TOutlineNode* target = outline.Items(targetNode);
  const std::string entry = MakeEntry(caption, "JMP(" + caption + "," + prefix + target->Text() + ")",
                                      static_cast<int>(source->Data), static_cast<int>(target->Data));
  TStringList& links = StoreLists().LinkList;
  // An entry identical to one already listed is not added a second time.
  if (links.IndexOf(entry) < 0) links.Add(entry);
}

void TTopicStore::RegisterEditorLink(const std::string& caption, const std::string& markup, int targetRecord) {
  // Editor links are recorded only while the main source editor is in use.
  if (!View().MainSourceEditorInUse()) return;
  StoreLists().LinkList.Add(MakeEntry(caption, markup, GetCurrentTopicIndex(), targetRecord));
}

void TTopicStore::UnlinkSelection() { Unlink(false); }
void TTopicStore::UnlinkSelectionEx() { Unlink(true); }

void TTopicStore::UnregisterLinksOf(int record) {
  TStringList& links = StoreLists().LinkList;
  int i = 0;
  // i advances only when no entry was deleted, since Delete moves the next entry to position i.
  // Unreadable entries are skipped and kept.
  while (i < links.Count()) {
    TLinkEntry entry;
    if (!ParseEntry(links[i], entry)) {
      ++i;
      continue;
    }
    if (entry.Target == record) {
      // In the source topic, each link to the removed record turns back into its caption.
      ReplaceInTopic("<<" + entry.Markup + ">>", entry.Caption, entry.Source);
      links.Delete(i);
    } else if (entry.Source == record) {
      links.Delete(i);
    } else {
      ++i;
    }
  }
}

std::string TTopicStore::GetNoSourcePrefix(const std::string& title) {
  // The prefix always opens with GBL() and has a GBL(END) after the project-wide references. The
  // topic's own references come after that END, for example
  // <<GBL()>><<REF(a)>><<GBL(END)>><<REF(b)>>.
  std::string prefix = "<<GBL()>>";
  if (!title.empty() && IsProjectOpen()) {
    TNoSourceReader store(ProjectBase() + ".rvr");
    if (store.Open()) {
      prefix += store.References(kProjectNoSource) + "<<GBL(END)>>";
      const int record = GetTopicRecord(title);
      // A title with no record adds no topic references.
      if (record >= 0) prefix += store.References(IntToStr(record) + ".nosource");
      return prefix;
    }
  }
  return prefix + "<<GBL(END)>>";
}

std::string TTopicStore::GetStoreNoSourceRefs(const std::string& storeFile, int n) {
  // The store is looked for next to storeFile, with its extension changed to .rvr. The
  // project-wide references come first, then those of record n, and the result is empty when there
  // is no store.
  TNoSourceReader store(ChangeFileExt(storeFile, ".rvr"));
  if (!store.Open()) return {};
  return store.References(kProjectNoSource) + store.References(IntToStr(n) + ".nosource");
}
