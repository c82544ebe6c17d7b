// The commands that add topics ("+" and "++") and rename the selected one:
// the properties dialog is asked for the titles and the kind, each title is
// made unique and created with its template's text.
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/lookups/alias_lookup.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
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
#include "platform/scintilla/qscintilla.h"

namespace {
// The starting text of a new topic: the template's lines without their
// properties block, one blank line without a template.
void LoadNewTopicText(TStringList& lines, const std::string& templateFile) {
  lines.Clear();
  if (!templateFile.empty() && FileExists(templateFile)) lines.LoadFromFile(templateFile);
  RemoveTopicPropertiesBlock(lines);
  if (lines.Count() == 0) lines.Add(" ");
}

// A popup's starting text: the template's lines, else an empty run in the
// project's popup font.
void LoadNewPopupText(TStringList& lines, const std::string& templateFile, const std::string& font) {
  lines.Clear();
  if (!templateFile.empty() && FileExists(templateFile)) {
    lines.LoadFromFile(templateFile);
    RemoveTopicPropertiesBlock(lines);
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
  TOutline& outline = StoreView().IndexRubrique;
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
    else LoadNewTopicText(lines, r.templateFile);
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
  return made > 0;
}
}  // namespace

void TMainForm::cmdAjouterChapitreClick() { AddChapters(); }

void TMainForm::AddChapters() {
  if (!IsProjectOpen()) return;
  TTopicDialogInput in;
  in.creation = true;
  in.parent = ProjectName;
  in.title = Page != nullptr ? QStringToAnsi(Page->selectedText()) : std::string();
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
  in.title = Page != nullptr ? QStringToAnsi(Page->selectedText()) : std::string();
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
    if (etitre != nullptr) etitre->setText(AnsiToQString(old));
    return false;
  }
  if (Settings.AutoRestorePoints) TopicStoreHost().MakeRestorePoint("Renommer rubrique \"" + old + "\"");
  SaveCurrentTopic();
  const std::string given = RenameTopic(old, title, line);
  RebuildTree();
  SelectEntry(line);
  CurrentTopicTitle = given;
  if (etitre != nullptr) etitre->setText(AnsiToQString(given));
  SaveProject();
  return true;
}
