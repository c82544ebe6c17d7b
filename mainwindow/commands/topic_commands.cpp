// The commands that add topics ("+" and "++") and rename the selected one:
// the properties dialog is asked for the titles and the kind, each title is
// made unique and created with its template's text.
#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/lookups/alias_lookup.h"
#include "mainwindow/application_events.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_rules.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/toolbox/topic_data.h"
#include "services/text/qtext.h"
#include "services/ini/ini_file.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/object_properties.h"
#include "platform/scintilla/qscintilla.h"

namespace {
// The starting text of a new topic from a template file or, for a name that
// is no file, the project's model of that name; the properties block a
// template starts with is taken off. One blank line without either.
void LoadNewTopicText(TStringList& lines, const std::string& templateName) {
  lines.Clear();
  if (!templateName.empty()) {
    if (FileExists(templateName) && LowerCase(templateName).find(".tvr") != std::string::npos) {
      // Stand-in: script templates are not run yet; the author is told and
      // the topic starts blank.
      ShowCommandUnavailable();
    } else if (FileExists(templateName)) {
      lines.LoadFromFile(templateName);
    } else if (VrProject() != nullptr) {
      lines.SetText(VrProject()->GetModelVariable(templateName));
    }
  }
  RemoveTopicPropertiesBlock(lines);
  if (lines.Count() == 0) lines.Add(" ");
}

// A popup's starting text: the template's lines, else an empty run in the
// project's popup font.
void LoadNewPopupText(TStringList& lines, const std::string& templateFile, const std::string& font) {
  lines.Clear();
  if (!templateFile.empty() && FileExists(templateFile)) {
    if (LowerCase(templateFile).find(".tvr") != std::string::npos) {
      // Stand-in: script templates are not run yet; the author is told.
      ShowCommandUnavailable();
    } else {
      lines.LoadFromFile(templateFile);
      RemoveTopicPropertiesBlock(lines);
    }
  }
  if (lines.Count() == 0) lines.Add("<<FNT(" + font + ":)>>");
}
}  // namespace

namespace {
// Runs the dialog through the window's hook (tests answer it), else the properties dialog.
bool AskTopicDialog(TMainForm& form, const TTopicDialogInput& in, TTopicDialogResult& out) {
  out = TTopicDialogResult();
  const bool ok = form.RunTopicDialog ? form.RunTopicDialog(in, out) : RunTopicPropertiesDialog(&form, in, out);
  return ok && out.accepted;
}

// Creates the dialog's titles under outline line `parent`; true when one was made.
bool CreateTopicsFromDialog(TMainForm& form, const TTopicDialogResult& r, int parent, bool popupTerms) {
  TOutline& outline = TopicStore().IndexRubrique;
  const int selected = outline.SelectedItem();
  const std::string home = VrProject() != nullptr ? VrProject()->HomePageName : std::string();
  int made = 0;
  bool any = false;
  for (const std::string& t : r.titles) any = any || !Trim(t).empty();
  if (!any) {
    // No title at all: nothing can be created.
    form.AskUser(Trim(MsgTopicTitleExists()), mtError, mbOK);
    return false;
  }
  // The dialog's topics are one edit: made together, written and shown once,
  // or none of them when one cannot be written.
  TTopicStoreEdit edit(TopicStore());
  for (std::string title : r.titles) {
    title = Trim(title);
    if (title.empty()) continue;
    int kind = r.kind == 0 ? 1 : r.kind;
    if (popupTerms && kind == 2 && UpperCase(title).rfind("DEF_", 0) == 0) {
      title = UpperCase(title);
      const std::string term = title.substr(title.find('_') + 1);
      if (!term.empty() && StoreLists().Definitions.IndexOf(term) < 0) StoreLists().Definitions.Add(term);
    }
    title = UniqueTopicTitle(
        outline, title, [](const std::string& n) { return IndexOfAlias(n) >= 0; }, home, selected >= 3);
    TStringList lines;
    if (kind == 3) lines.Add("   ");
    else if (kind == 2) LoadNewPopupText(lines, r.templateFile, "Arial,8,-,-");
    else LoadNewTopicText(lines, !r.templateFile.empty() ? r.templateFile : r.templateName);
    TNewTopic topic;
    topic.Lines = &lines;
    topic.Style = kind;
    topic.Window = kind == 2 ? 0 : r.window;
    topic.Screen = r.screen;
    topic.Margin = r.margin;
    topic.Macros = r.macros;
    topic.InContents = kind != 2 && r.contents;
    topic.Compile = r.compile;
    const std::string name = r.titles.size() == 1 && !Trim(r.name).empty() ? Trim(r.name) : title;
    if (CreateTopicUnder(title, parent, name, topic) < 0) break;
    ++made;
  }
  if (!edit.Commit()) return false;
  return made > 0;
}
}  // namespace

void TMainForm::cmdAjouterChapitreClick() {
  // No idle work while the dialog runs and the topics are made; the editor
  // takes the new topics' texts.
  const TIdlePause idlePause;
  if (editorViews_.Page != nullptr) editorViews_.Page->setEnabled(true);
  AddChapters();
}

void TMainForm::AddChapters() {
  if (!IsProjectOpen()) return;
  TTopicDialogInput in;
  in.creation = true;
  in.parent = ProjectName;
  in.title = editorViews_.Page != nullptr ? QStringToAnsi(editorViews_.Page->selectedText()) : std::string();
  TTopicDialogResult r;
  if (!AskTopicDialog(*this, in, r)) return;
  if (Settings.AutoRestorePoints) TopicStoreHost().MakeRestorePoint("Ajout de rubrique(s)");
  SaveCurrentTopic();
  const bool made = CreateTopicsFromDialog(*this, r, 1, false);
  RebuildTree();
  if (made) {
    SelectTreeLine(Outline().SelectedItem());
    SaveProject();
  }
}

void TMainForm::AddTopicsAtCurrentLevel() {
  if (!IsProjectOpen()) return;
  const int line = SelectedEntry();
  const int parent = line >= 2 && line <= Outline().ItemCount() ? Outline().Items(line)->ParentIndex() : 1;
  SaveCurrentTopic();
  TTopicDialogInput in;
  in.creation = true;
  std::string shown = line >= 1 && line <= Outline().ItemCount() ? Outline().Items(line)->Text() : ProjectName;
  in.parent = (" " + shown + " ").substr(0, 60);
  in.title = editorViews_.Page != nullptr ? QStringToAnsi(editorViews_.Page->selectedText()) : std::string();
  TTopicDialogResult r;
  if (!AskTopicDialog(*this, in, r)) return;
  if (Settings.AutoRestorePoints) TopicStoreHost().MakeRestorePoint("Ajout de rubrique(s)");
  const bool made = CreateTopicsFromDialog(*this, r, std::max(parent, 1), true);
  RebuildTree();
  if (made) {
    SelectTreeLine(Outline().SelectedItem());
    SaveProject();
  }
}

bool TMainForm::RenameSelectedTopic(const std::string& wanted) {
  const int line = SelectedEntry();
  if (line < 2 || line > Outline().ItemCount()) return false;
  const std::string title = Trim(wanted);
  const std::string old = Outline().Items(line)->Text();
  if (title.empty() || title == old) {
    if (topicBar_.etitre != nullptr) topicBar_.etitre->setText(AnsiToQString(old));
    return false;
  }
  if (Settings.AutoRestorePoints) TopicStoreHost().MakeRestorePoint("Renommer rubrique \"" + old + "\"");
  SaveCurrentTopic();
  const std::string given = RenameTopic(old, title, line);
  RebuildTree();
  SelectEntry(line);
  CurrentTopicTitle = given;
  if (topicBar_.etitre != nullptr) topicBar_.etitre->setText(AnsiToQString(given));
  SaveProject();
  return true;
}

// ---------------------------------------------------------------- topic properties

namespace {
// The section of a topic's own entries in the per-topic properties file.
std::string RecordSection(const char* prefix, const std::string& title) {
  return std::string(prefix) + IntToStr(GetTopicRecord(title));
}

// What the properties file holds for the topic: browse sequence, index icon,
// access key, see-also entries and associated objects.
// projectName: the shown project's section name, which names its associated objects.
void ReadTopicPropertyFile(const std::string& title, const std::string& name, TTopicDialogInput& in,
                           const std::string& projectName) {
  TIniFile32* ini = VrProject() != nullptr ? VrProject()->GetTopicPropertiesIni() : nullptr;
  if (ini == nullptr) return;
  in.sequence = ini->ReadString("BROWSE", name, "");
  in.indexIcon = ini->ReadInteger("chm_index", name, -1);
  in.accessKey = ini->ReadString("accesskey", name, "");
  const std::string seeAlso = RecordSection("voiraussi.", title);
  for (int i = 0;; ++i) {
    const std::string entry = ini->ReadString(seeAlso, "v" + IntToStr(i), "");
    if (entry.empty()) break;
    in.seeAlso.push_back(entry);
  }
  TStringList objects;
  ini->ReadSectionValues(RecordSection("objets.", title), objects);
  for (int i = 0; i < objects.Count(); ++i) {
    std::string key, value;
    SplitAtChar(objects[i], '=', key, value);
    in.objects.emplace_back(key, DecodePropertyValue(value));
  }
  const std::string names = "ObjetsAssocies." + projectName;
  for (int i = 0;; ++i) {
    const std::string entry = ini->ReadString(names, "o" + IntToStr(i), "");
    if (entry.empty()) break;
    in.objectNames.push_back(entry);
  }
}

// Writes back what the dialog changed in the properties file; what it left
// as it was is not touched. A see-also entry naming another topic gets the
// way back in that topic's list. Associated objects go through the object
// properties, so that their cache follows.
void WriteTopicPropertyFile(const std::string& title, const std::string& oldName, const std::string& name,
                            const TTopicDialogInput& in, const TTopicDialogResult& r,
                            const std::string& projectName) {
  TIniFile32* ini = VrProject() != nullptr ? VrProject()->GetTopicPropertiesIni() : nullptr;
  if (ini == nullptr || GetTopicRecord(title) < 0) return;
  if (r.sequence != in.sequence || name != oldName) {
    ini->DeleteKey("BROWSE", oldName);
    if (!r.sequence.empty()) ini->WriteString("BROWSE", name, r.sequence);
  }
  if (r.indexIcon != in.indexIcon || name != oldName) ini->WriteInteger("chm_index", name, r.indexIcon < 0 ? -1 : r.indexIcon);
  if (r.accessKey != in.accessKey || name != oldName) ini->WriteString("accesskey", name, r.accessKey);
  if (r.seeAlso != in.seeAlso) {
    const std::string seeAlso = RecordSection("voiraussi.", title);
    ini->EraseSection(seeAlso);
    for (std::size_t i = 0; i < r.seeAlso.size(); ++i) {
      ini->WriteString(seeAlso, "v" + IntToStr(static_cast<long long>(i)), r.seeAlso[i]);
      const std::string& other = r.seeAlso[i];
      if (other.rfind("url:", 0) == 0 || GetTopicRecord(other) < 0) continue;
      const std::string back = RecordSection("voiraussi.", other);
      int free = 0;
      bool present = false;
      for (;; ++free) {
        const std::string entry = ini->ReadString(back, "v" + IntToStr(free), "");
        if (entry.empty()) break;
        present = present || entry == title;
      }
      if (!present) ini->WriteString(back, "v" + IntToStr(free), title);
    }
  }
  if (r.objectNames != in.objectNames && !r.objectNames.empty()) {
    const std::string names = "ObjetsAssocies." + projectName;
    ini->EraseSection(names);
    for (std::size_t i = 0; i < r.objectNames.size(); ++i)
      ini->WriteString(names, "o" + IntToStr(static_cast<long long>(i)), r.objectNames[i]);
  }
  ini->UpdateFile();
  if (r.objects != in.objects) {
    for (const auto& entry : in.objects) {
      const std::string& key = entry.first;
      const bool kept = std::any_of(r.objects.begin(), r.objects.end(), [&](const auto& o) { return o.first == key; });
      if (!kept) WriteObjectProperty(title, key, std::string());
    }
    for (const auto& [key, value] : r.objects) WriteObjectProperty(title, key, value);
  }
}
}  // namespace

void TMainForm::sbtModifClick() {
  if (!IsProjectOpen() || SelectedEntry() < 2) return;
  if ((mnProtege->isChecked() || CurrentTopicUnreadable()) && GetCurrentTopicStyle() != 3) {
    ShowProtectedTopicNotice();
    return;
  }
  if (ModifyTopicProperties()) TopicChanged();
}

bool TMainForm::ModifyTopicProperties() {
  const int line = SelectedEntry();
  if (line < 2 || line > Outline().ItemCount()) return false;
  SaveCurrentTopic();
  const std::string title = Outline().Items(line)->Text();
  TTopicProperties props;
  GetCurrentTopicProperties(props);
  TTopicDialogInput in;
  in.creation = false;
  in.title = title;
  in.name = props.Name;
  in.kind = props.Style;
  in.window = props.Window;
  in.screen = props.Screen;
  in.margin = props.Margin != 0;
  in.contents = props.InContents != 0;
  in.compile = props.Compile != 0;
  in.macros = props.EntryMacros;
  in.version = GetTopicVersion(title);
  ReadTopicPropertyFile(title, props.Name, in, ProjectName);
  TTopicDialogResult r;
  if (!AskTopicDialog(*this, in, r)) return false;

  TTopicProperties now = props;
  now.Name = Trim(r.name);
  now.EntryMacros = r.macros;
  now.Style = r.kind;
  now.Screen = r.screen;
  now.Margin = r.margin;
  now.Compile = r.compile ? 1 : 0;
  now.InContents = r.contents ? 1 : 0;
  now.Window = r.window;
  if (now.Style == 2) {
    now.Window = 0;
    now.InContents = 0;
  }
  // A topic that is not published cannot stand in the contents.
  if (now.Compile == 0) now.InContents = 0;
  const std::string newTitle = r.title.empty() ? title : Trim(r.title);
  const bool recordChanged = now.Name != props.Name || now.EntryMacros != props.EntryMacros ||
                             now.Style != props.Style || now.Screen != props.Screen || now.Margin != props.Margin ||
                             now.Compile != props.Compile || now.InContents != props.InContents ||
                             now.Window != props.Window;
  const bool changed = recordChanged || newTitle != title || r.version != in.version || r.sequence != in.sequence ||
                       r.indexIcon != in.indexIcon || r.accessKey != in.accessKey || r.seeAlso != in.seeAlso ||
                       r.objects != in.objects || r.propagateContents || r.propagateCompile;
  if (!changed) return false;

  // The restore point holds the topic as it was, so it is made before anything changes.
  if (Settings.AutoRestorePoints)
    TopicStoreHost().MakeRestorePoint("Edition propri\xE9t\xE9s \"" + Trim(title) + "\"");
  if (recordChanged) {
    ShowTopicHeader(now.Style, now.InContents, now.Compile, line);
    SetCurrentTopicProperties(now);
  }
  std::string shownTitle = title;
  if (newTitle != title && !newTitle.empty()) {
    shownTitle = RenameTopic(title, newTitle, line);
    CurrentTopicTitle = shownTitle;
  }
  if (now.Name != props.Name) RenameTopicName(props.Name, now.Name, line);
  if ((now.Style == 3) != (props.Style == 3)) SetTopicProtected(IsTopicProtected(shownTitle));
  if (r.version != in.version) SetTopicVersion(shownTitle, r.version);
  WriteTopicPropertyFile(shownTitle, props.Name, now.Name, in, r, ProjectName);
  if (r.propagateContents || r.propagateCompile)
    ApplyFlagsToSubtree(r.propagateContents ? now.InContents : 2, r.propagateCompile ? now.Compile : 2, shownTitle);
  // The properties reach the record without the topic counting as edited.
  SetForceSave(true);
  SaveCurrentTopic();
  RebuildTree();
  SelectEntry(line);
  if (topicBar_.etitre != nullptr) topicBar_.etitre->setText(AnsiToQString(shownTitle));
  SaveProject();
  return true;
}

// ---------------------------------------------------------------- topics from selected lines

void TMainForm::cmdMultiClick() {
  TopicsFromSelectedLines();
}

int TMainForm::TopicsFromSelectedLines(const std::string& suffix) {
  if (!IsProjectOpen() || editorViews_.Page == nullptr || !editorViews_.Page->hasSelectedText()) return 0;
  const int line = SelectedEntry();
  if (line < 1 || line > Outline().ItemCount()) return 0;
  if (TopicProtected != 0 || CurrentTopicUnreadable()) {
    ShowProtectedTopicNotice();
    return 0;
  }
  const std::vector<std::string> titles = TitlesFromSelectedLines(QStringToAnsi(editorViews_.Page->selectedText()));
  if (titles.empty()) return 0;
  const std::string shown = Outline().Items(line)->Text();
  const char separator = Outline().ItemSeparator;
  std::string links;
  int made = 0;
  // The new topics are one edit, as in CreateTopicsFromDialog.
  TTopicStoreEdit edit(TopicStore());
  for (const std::string& wanted : titles) {
    std::string title = MaskMarkupDelimiters(wanted);
    TStringList lines;
    LoadNewTopicText(lines, std::string());
    TNewTopic topic;
    topic.Lines = &lines;
    // The new topics hang under the topic whose text links to them.
    const int parent = Outline().GetTextItem(shown);
    if (AddTopicUnique(title, parent, title, topic) < 0) break;
    links += SelectedLineLink(GetTopicRecord(title), title, separator, suffix) + "\r\n";
    ++made;
  }
  if (!edit.Commit()) made = 0;
  RebuildTree();
  const int back = Outline().GetTextItem(shown);
  SelectEntry(back);
  if (made > 0) {
    editorViews_.Page->replaceSelectedText(AnsiToQString(links));
    SaveCurrentTopic();
    if (QTreeWidgetItem* item = TreeItemAt(back)) item->setExpanded(true);
    SaveProject();
  }
  return made;
}
