// The project object's bridge to the visual editor, the small operations on
// the topic on show, and the history of topic texts and other texts kept in
// the project's data file.
#include "project/object/editor_bridge.h"

#include "editor/lookups/object_icons.h"
#include "platform/vcl/sysutils.h"
#include "project/containers/kask_zip.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/text_cache.h"
#include "services/toolbox/topic_data.h"

namespace {
// The pointer lives in a function-local static, set by SetEditorMaker and read by EditorMaker.
TEditorMaker*& InstalledMaker() {
  static TEditorMaker* maker = nullptr;
  return maker;
}

TBridgeDialogs*& InstalledDialogs() {
  static TBridgeDialogs* dialogs = nullptr;
  return dialogs;
}

// A null pointer means HistoryClock answers with the real-time clock.
THistoryClock* installedClock = nullptr;

// Sets a flag for the duration of a scope, also when the scope is left by an exception.
class TFlagScope {
 public:
  // Sets the flag on entry and clears it on exit, whichever way the scope is left.
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};
}  // namespace

// When no maker is installed, a default-constructed maker, made once, answers.
TEditorMaker& EditorMaker() {
  static TEditorMaker fallback;
  TEditorMaker* maker = InstalledMaker();
  return maker != nullptr ? *maker : fallback;
}

// The pointer is stored as given and is not owned; nullptr brings the default maker back.
void SetEditorMaker(TEditorMaker* maker) { InstalledMaker() = maker; }

TBridgeDialogs& BridgeDialogs() {
  static TBridgeDialogs fallback;
  TBridgeDialogs* dialogs = InstalledDialogs();
  return dialogs != nullptr ? *dialogs : fallback;
}

// Like SetEditorMaker, this stores the pointer without owning it, and nullptr restores the default
// dialogs.
void SetBridgeDialogs(TBridgeDialogs* dialogs) { InstalledDialogs() = dialogs; }

// Going through HistoryClock lets an installed clock decide the names of history entries.
std::string HistoryStamp() {
  return HistoryClock().Stamp();
}

std::string THistoryClock::Stamp() { return GetTimeStamp(); }

THistoryClock& HistoryClock() {
  static THistoryClock realTime;
  return installedClock != nullptr ? *installedClock : realTime;
}

void SetHistoryClock(THistoryClock* clock) { installedClock = clock; }

// ==================================================================== topic on show

bool TkaskVrProject::IsCurrentTopicProtected() { return IsTopicProtected(CurrentTopic); }

void TkaskVrProject::RenameCurrentTopic(const std::string& newTitle) {
  const int line = Tree().SelectedItem();
  // A selected line of 0 or below, or an empty title, changes nothing. An unchanged title skips
  // the rename.
  if (line <= 0 || newTitle.empty()) return;
  const std::string oldTitle = Tree()[line]->Text();
  if (newTitle == oldTitle) return;
  RenameTopic(oldTitle, newTitle, line);
}

void TkaskVrProject::UpdateBookmarkPanel() {
  TProjectWindow& window = ProjectWindow();
  // The panel shows only when there are bookmarks and edit tab 1 is on show.
  window.SetBookmarkPanelVisible(window.BookmarkListCount() > 0 && window.EditTabIndex() == 1);
}

void TkaskVrProject::UpdateTopicButtons() {
  TProjectWindow& window = ProjectWindow();
  const bool protectedTopic = IsCurrentTopicProtected();
  // The first image depends on whether the topic has see-also links. The second image and the hint
  // depend on its protection.
  window.SetTopicButtonImages(GetSeeAlsoLinks().empty() ? 190 : 191, protectedTopic ? 213 : 214,
                              protectedTopic ? MsgTopicProtected() : MsgTopicNotProtected());
  window.RefreshTopicButtons();
}

void TkaskVrProject::EditTopicObjects() { BridgeDialogs().EditTopicObjects(CurrentTopic); }

void TkaskVrProject::OpenContenuPartage(const std::string& page) {
  // A page not listed among the global pages is ignored.
  if (GlobalPages().IndexOf(page) < 0) return;
  ForceShow = true;
  ProjectWindow().ShowSharedContentPage(page);
}

std::string TkaskVrProject::BuildMacroLink(const std::string& caption) {
  std::string macro, extra;
  // A cancelled dialog or an empty macro gives an empty string and adds no link.
  if (!BridgeDialogs().EditWebLink(caption, macro, extra) || macro.empty()) return std::string();
  // For example, the macro "EF(http:abc)" with the caption "Site^2" adds the see-also link
  // "url:Site@http:abc" and returns "<<MCR(EF(http:abc):Site^2)>>". The link label is cut at its
  // first '^'.
  if (macro.compare(0, 8, "EF(http:") == 0 && macro.size() > 4) {
    std::string label = extra.empty() ? caption : caption + extra;
    label = label.substr(0, label.find('^'));
    // This drops the leading "EF(" and the final ")".
    const std::string address = macro.substr(3, macro.size() - 4);
    AddSeeAlsoLink(CurrentTopic, "url:" + label + "@" + address);
  }
  return "<<MCR(" + macro + ":" + caption + ")>>";
}

// ==================================================================== history

std::string TkaskVrProject::TopicHistoryPrefix(const std::string& title) {
  return "historique\\" + GetTopicId(title) + GetLanguageSuffix() + "\\";
}

std::string TkaskVrProject::VersionHistoryPrefix(const std::string& prefix, const std::string& name) {
  return prefix + TextCacheKey(name + GetLanguageSuffix()) + "\\";
}

namespace {
// Keeps the text under the prefix and the time stamp unless it repeats the
// last text kept under the same key (the last key and text are the caller's
// to remember).
void KeepHistoryText(TkaskZIP& archive, std::string& lastKey, std::string& lastText, const std::string& key,
                     const std::string& text, const std::string& prefix) {
  // Only a repeat of the last key and text is skipped. Alternating between two topics therefore
  // keeps each text again.
  if (key == lastKey && text == lastText) return;
  lastKey = key;
  lastText = text;
  TStringList lines;
  lines.SetText(text);
  // Each kept text is a new archive entry named by the prefix and the stamp.
  archive.AddStrings(prefix + HistoryStamp(), lines);
}
}  // namespace

void TkaskVrProject::SaveTopicHistory(const std::string& title, const std::string& text) {
  // A title whose id is "-1" keeps no history.
  if (!DataArchive || !DataArchive->IsOpen() || GetTopicId(title) == "-1") return;
  KeepHistoryText(*DataArchive, LastHistoryKey, LastHistoryText, title + GetLanguageSuffix(), text,
                  TopicHistoryPrefix(title));
}

void TkaskVrProject::SaveHistoryVersion(const std::string& prefix, const std::string& name, const std::string& text) {
  if (!DataArchive || !DataArchive->IsOpen()) return;
  KeepHistoryText(*DataArchive, LastVersionKey, LastVersionText, name + GetLanguageSuffix(), text,
                  VersionHistoryPrefix(prefix, name));
}

// Lists the entries under the prefix and shows the history view; `chosen` is
// the version's text when the author confirmed it and the replacement, else
// empty. No entry at all is a failure whose message the caller shows.
TStoreResult TkaskVrProject::ShowHistoryView(const std::string& prefix, const std::string& caption,
                                             const std::string& current, std::string& chosen) {
  // Cleared first, so that every failure leaves it empty.
  chosen.clear();
  if (!DataArchive) return TStoreResult::Failure();
  THistoryRequest request;
  request.HelpPage = "html/historique_de_la_rubrique.htm";
  request.Caption = caption;
  request.CurrentText = current;
  // Each backslash becomes one slash, so the length is unchanged. The size of request.Prefix
  // therefore also strips the prefix from the names that FindFiles returns.
  request.Prefix = ReplaceAll(prefix, "\\", "/");
  TStringList entries;
  DataArchive->FindFiles(prefix + "*", entries);
  if (entries.Count() == 0) return TStoreResult::Failure(MsgNoHistory());
  // The entries are walked from the last found to the first, so the view lists them in the reverse
  // of FindFiles' order. Each stamp is paired with its date at the same index.
  for (int i = entries.Count() - 1; i >= 0; --i) {
    request.Stamps.Add(entries[i].substr(request.Prefix.size()));
    request.Dates.Add(StampToDisplayDate(request.Stamps[request.Stamps.Count() - 1]));
  }
  std::string picked;
  // A closed view or a refused replacement is a failure with no message.
  if (!BridgeDialogs().ShowHistory(request, picked)) return TStoreResult::Failure();
  if (!StoreView().AskYesNo(MsgReplaceContent())) return TStoreResult::Failure();
  chosen = picked;
  return TStoreResult::Success();
}

TStoreResult TkaskVrProject::ShowTopicHistory(const std::string& title) {
  std::string chosen;
  TStoreResult shown = ShowHistoryView(TopicHistoryPrefix(title), ProjectWindow().TopicHistoryMenuCaption() + " " + title,
                                       StoreView().EditorText(), chosen);
  // An empty chosen text covers every failure, and also an empty version, which is not applied.
  if (chosen.empty()) return shown;
  StoreView().SetEditorText(chosen);
  // The visual editor is updated only when it is on its page.
  PushSourceToEditor();
  return shown;
}

TStoreResult TkaskVrProject::ShowHistoryDialog(const std::string& prefix, const std::string& name,
                                               const std::string& current, std::string& chosen) {
  return ShowHistoryView(VersionHistoryPrefix(prefix, name), MsgHistoryOf() + " " + name, current, chosen);
}

// ==================================================================== editor bridge

bool TkaskVrProject::EditorOnPage() { return EditorUsable() && IsEditorPageActive(); }

bool TkaskVrProject::IsEditorPageActive() { return ProjectWindow().IsEditorPageActive(); }

void TkaskVrProject::CreateEditor() {
  // When the editor is allowed, any earlier one is freed first.
  if (!EditorAllowed) return;
  FreeEditor();
  Editor = EditorMaker().MakeEditor();
  // If the maker gives no editor, the project stays without one.
  if (!Editor) return;
  TProjectWindow& window = ProjectWindow();
  Editor->SetToolbarColor(window.EditTabsColor());
  Editor->MarkProjectCssForReload();
  window.SetEditorWorkingFolder(ProjectFolder);
}

void TkaskVrProject::FreeEditor() { Editor.reset(); }

void TkaskVrProject::ResizeEditor() {
  if (Editor) Editor->Resize();
}

void TkaskVrProject::SetEditorStyleNames(const TStringList& names) {
  if (Editor) Editor->SetStyleNames(names);
}

void TkaskVrProject::ReloadEditorCss() {
  if (!Editor) return;
  Editor->MarkProjectCssForReload();
  Editor->LoadProjectCss();
  Editor->Reload();
}

void TkaskVrProject::PushSourceToEditor() {
  if (EditorOnPage()) PushTextToEditor(StoreView().EditorText());
}

void TkaskVrProject::PushTextToEditor(const std::string& markup) {
  if (!EditorOnPage()) return;
  {
    // PushingToEditor is true only while SetMarkup runs.
    TFlagScope pushing(PushingToEditor);
    Editor->SetMarkup(markup);
  }
  // The editor is marked active after the markup is loaded.
  SetEditorActive(true);
}

void TkaskVrProject::RunEditorSpellCheck() {
  if (EditorOnPage()) Editor->CheckSpelling();
}

void TkaskVrProject::RefreshEditorStyles() {
  if (!EditorOnPage()) return;
  TStringList names;
  GetCssClassNames(&names);
  Editor->SetClassNames(names);
  // The cached element is released after the new class names are set. The property bar is then
  // refreshed if it is on show.
  Editor->ReleaseCachedElement();
  if (Editor->PropertyBarVisible()) Editor->ShowElementProperties();
}

void TkaskVrProject::SetEditorEditing(bool enabled) {
  if (EditorUsable()) Editor->SetEditingEnabled(enabled);
}

void TkaskVrProject::PullEditorToSource() {
  if (!EditorUsable()) return;
  // An editor that cannot answer for the topic on show (its page still
  // loading, failed, or silent) leaves the source as it is: its text may be
  // another topic's.
  std::string markup;
  if (!Editor->GetMarkup(markup)) return;
  TTopicStoreView& view = StoreView();
  // Change events are off while the text is set and are turned on again, before rethrowing, if
  // setting it fails.
  view.SetEditorChangeEvent(false);
  try {
    view.SetEditorText(markup);
  } catch (...) {
    view.SetEditorChangeEvent(true);
    throw;
  }
  view.SetEditorChangeEvent(true);
  // The source is marked modified, and the editor's own flag is cleared because its change now
  // lives in the source.
  view.SetEditorModified(true);
  EditorModified = false;
}

void TkaskVrProject::SetEditorActive(bool active) {
  if (Editor) Editor->SetActive(active);
}

bool TkaskVrProject::InsertEditorObject(const std::string& kind, const std::string& parameters) {
  // A kind the editor has no command for changes nothing.
  const int command = ObjectKindToEditorCommand(kind);
  // Also false without an editor, or when InsertElement reports failure.
  return Editor && command != 26 && Editor->InsertElement(command, parameters);
}

std::string TkaskVrProject::ConvertMarkupForEditor(const std::string& markup) {
  // Without an editor the markup is not converted and the result is empty.
  return Editor ? Editor->MarkupToHtml(markup) : std::string();
}

void TkaskVrProject::InsertMarkupInEditor(const std::string& markup) {
  if (Editor) Editor->InsertMarkup(markup);
}

void TkaskVrProject::InsertHtmlInEditor(const std::string& html) {
  if (Editor) Editor->InsertHtml(html);
}

// False without an editor.
bool TkaskVrProject::FindInEditor(const std::string& text) { return Editor && Editor->FindText(text); }

void TkaskVrProject::CollapseEditorSelection() {
  if (Editor) Editor->CollapseFoundSelection();
}
