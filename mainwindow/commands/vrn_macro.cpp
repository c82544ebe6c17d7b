/*
 * Maps a command number to the main window's editing actions, most of which work on the form's
 * source editor `Page` or the topic on show. The keyword commands turn a topic title into a
 * section name through KeywordSection. They then read or write that section in the ".KEY" file
 * beside the project. Printing lays out the editor's lines page by page under a progress dialog.
 * Object insertion branches on whether the source tab is the current one.
 */
#include "mainwindow/commands/vrn_macro.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "editor/dialogs/keyword_dialogs.h"
#include "mainwindow/commands/file_reference.h"
#include "platform/vcl/sysutils.h"
#include "mainwindow/main_form.h"
#include "objects/dialogs/animation_dialog.h"
#include "objects/dialogs/banner_dialog.h"
#include "objects/dialogs/division_dialog.h"
#include "objects/dialogs/image_button_dialog.h"
#include "objects/dialogs/list_design.h"
#include "objects/dialogs/menu_design.h"
#include "services/ini/app_ini.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/external_programs.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/windows/project_views.h"
#include "tools/archives/archive_dialogs.h"
#include "tools/experts/experts.h"
#include "tools/options/project_info.h"

namespace {

// The editor's selection, changed by `change`, written back as the selection.
template <typename Change>
void ChangeSelection(QsciScintilla* page, Change change) {
  if (page == nullptr || !page->hasSelectedText()) return;
  int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
  // The coordinates are read before the text is replaced, because the replacement changes the
  // selection.
  page->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
  const std::string before = QStringToAnsi(page->selectedText());
  const std::string after = change(before);
  // Nothing is written when the change gives the same text; upper-casing "ABC" leaves the editor
  // untouched.
  if (after == before) return;
  page->replaceSelectedText(AnsiToQString(after));
  // Same length: the same place is selected again.
  page->setSelection(lineFrom, indexFrom, lineTo, indexTo);
}

std::string CapitaliseFirst(const std::string& text) {
  if (text.empty()) return text;
  // Only the first byte changes: "hello world" becomes "Hello world", and the rest keeps its case.
  return AnsiUpperCase(text.substr(0, 1)) + text.substr(1);
}

}  // namespace

void TVrn_Macro::Execute(int number, const std::string& argument) {
  SaveCurrentTopic();
  // The argument is held for the whole command, whatever happens in it.
  const std::string arg = argument;
  // Only the low byte counts: 0x115 (277) runs command 21, and 0x108 runs 8.
  const int n = number & 0xFF;
  if (n < 8 || n > 42) return;
  TMainForm* form = form_;
  QsciScintilla* page = form->EditorViews().Page;
  switch (n) {
    case 8: ExecuteArchiver(form, arg); break;
    case 9: ExecuteExtractArchive(form); break;
    case 14:
      // The import runs only without an argument; any argument makes command 14 do nothing.
      if (arg.empty()) ImportTextFile();
      break;
    case 16: form->close(); break;
    case 17: CutSelection(); break;
    case 18: PasteClipboard(); break;
    case 19: CopySelection(); break;
    case 20: ExecuteCopyTopics(form); break;
    case 21: InsertObjectKind(StrToIntZero(Trim(arg))); break;
    // Without focus in the editor an empty text is passed, which makes AddKeywords open the
    // keyword dialog.
    case 22: AddKeywords(page->hasFocus() ? QStringToAnsi(page->selectedText()) : std::string()); break;
    case 23: AddKeywords(arg); break;
    case 24: ClearKeywords(arg); break;
    case 25: SetBrowseSequence(arg); break;
    case 26:
      // Printing runs only while the first page of Flatpage is current.
      if (form->EditorViews().Flatpage->currentIndex() == 0) PrintTopicSource();
      break;
    case 27:
      if (page->hasFocus()) ChangeSelection(page, [](const std::string& s) { return AnsiUpperCase(s); });
      break;
    case 28:
      if (page->hasFocus()) ChangeSelection(page, [](const std::string& s) { return FastLowerCase(s); });
      break;
    case 29:
      if (page->hasFocus()) ChangeSelection(page, CapitaliseFirst);
      break;
    case 30:
      if (page->hasFocus()) page->selectAll(true);
      break;
    case 31: RunTool(StrToIntZero(Trim(arg))); break;
    case 32: UpdateHelpContexts(arg); break;
    case 35: EditBrowseSequences(); break;
    // Repaints the index tree's visible area without rebuilding its items.
    case 36: form->TreePanel().IndexRubrique->viewport()->update(); break;
    case 38: ShowProjectInfo(form, form->ProjectName); break;
    case 39:
      EditTopicsProperties(form);
      ::LoadCurrentTopic();
      form->SetTopicProtected(GetCurrentTopicStyle() == 3);
      break;
    case 41: ImportWinHelpProject(arg); break;
    case 42: InsertMacroLink(); break;
    default: break;  // 10 to 13, 15, 33, 34, 37 and 40 do nothing
  }
}

std::string TVrn_Macro::KeywordSection(const std::string& title) {
  if (title.empty()) return {};
  const TStringList& map = TopicStore().TitleMap;
  // TitleMap holds "title=internal name" pairs. For example, "Intro=T12" in the language
  // "English", when that is not the first language, gives "T12^En".
  const int i = map.IndexOfName(title);
  if (i < 0) return {};
  std::string section = map.ValueFromIndex(i);
  if (section.empty()) return {};
  // Without a project the internal name is returned with no language suffix.
  if (TkaskVrProject* project = VrProject()) {
    const std::string language = project->GetCurrentLanguage();
    if (language != project->GetFirstLanguage()) section += "^" + language.substr(0, 2);
  }
  return section;
}

void TVrn_Macro::AddKeywords(std::string text) {
  if (text.find('\r') != std::string::npos || text.find("<<") != std::string::npos ||
      text.find(">>") != std::string::npos)
    return;
  // "idx:alpha, beta)" keeps "alpha, beta", up to the last ')'; a colon with no ')' after it
  // empties the text, so the dialog is asked.
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    const std::string rest = text.substr(colon + 1);
    const std::size_t close = rest.rfind(')');
    text = close == std::string::npos ? std::string() : rest.substr(0, close);
  }
  // An empty result from the dialog ends the command with nothing written.
  if (text.empty()) text = EditKeywords(form_, "");
  if (text.empty()) return;

  // Keywords belong to a topic: without one on show nothing is written, so no
  // section of a missing name can collect them.
  const std::string section = KeywordSection(form_->CurrentTopicTitle);
  if (section.empty() || form_->ProjectFile.empty()) return;

  TIniFile32* app = GetAppIni();
  // A restore point is made before writing, and only when the application settings turn
  // "restauration" on; without those settings none is made.
  if (app != nullptr && app->ReadBool("CONFIG", "restauration", false))
    MakeRestorePoint(form_->ProjectFile, MsgAddKeyword() + " : " + text);

  TIniFile32 keys(ChangeFileExt(form_->ProjectFile, ".KEY"));
  TStringList existing;
  keys.ReadSection(section, existing);
  // Numbering continues from the count of entries already in the section: three existing keys make
  // the first new one KEY3.
  int next = existing.Count();
  // Newlines are dropped, not split on: "a\nb" becomes "ab". Commas then become separators: "a,b"
  // writes "a" and "b".
  std::string all = ReplaceAll(text, "\n", "");
  all = ReplaceAll(all, ",", "\r");
  // Writes are held in memory until UpdateFile, so the file is written once for all keywords.
  keys.AutoSave = false;
  std::size_t start = 0;
  // Pieces are not trimmed and a trailing comma still writes a piece: "a, b," writes "a", " b" and
  // an empty value.
  while (start <= all.size()) {
    const std::size_t cr = all.find('\r', start);
    const std::string piece = all.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
    keys.WriteString(section, "KEY" + IntToStr(next++), piece);
    if (cr == std::string::npos) break;
    start = cr + 1;
  }
  keys.UpdateFile();
  RefreshKeywordViews();
}

void TVrn_Macro::ClearKeywords(const std::string& title) {
  if (title.empty() || form_->ProjectFile.empty()) return;
  const std::string section = KeywordSection(title);
  if (section.empty()) return;
  TIniFile32 keys(ChangeFileExt(form_->ProjectFile, ".KEY"));
  // No restore point is made before erasing, unlike AddKeywords.
  keys.EraseSection(section);
  RefreshKeywordViews();
}

void TVrn_Macro::SetBrowseSequence(const std::string& value) {
  if (value.empty()) return;
  TkaskVrProject* project = VrProject();
  const TStringList& map = TopicStore().TitleMap;
  const int i = map.IndexOfName(form_->CurrentTopicTitle);
  if (project == nullptr || i < 0) return;
  TIniFile32* properties = project->GetTopicPropertiesIni();
  // Browse sequences are keyed by the bare internal name, without the language suffix that keyword
  // sections get.
  if (properties != nullptr) properties->WriteString("BROWSE", map.ValueFromIndex(i), value);
}

void TVrn_Macro::RunTool(int tool) {
  // The selected tree line is read before the tool runs and is expanded afterwards, for every tool
  // number, including those that run nothing.
  const int line = form_->SelectedEntry();
  switch (tool) {
    case 0: RunDialogHelpExpert(form_); break;
    case 4: RunThumbnailExpert(form_); break;
    case 5: RunQuizExpert(form_); break;
    case 6: {
      TIniFile32* app = GetAppIni();
      const std::string fallback = WorkFolder() + "SYSTEM.VRN" + "/vredscrp.exe";
      // The configured editor wins; without the setting, or without the application settings, the
      // program in the work folder's "SYSTEM.VRN" is used.
      const std::string program = app != nullptr ? app->ReadString("CONFIG", "Editeurscript", fallback) : fallback;
      // A program that cannot be started is not reported.
      ShellOpenProcess(program, "");
      break;
    }
    default: break;
  }
  if (QTreeWidgetItem* item = form_->TreeItemAt(line)) item->setExpanded(true);
}

void TVrn_Macro::PrintTopicSource() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, form_);
  // A cancelled print dialog prints nothing and shows no progress.
  if (dialog.exec() != QDialog::Accepted) return;
  QsciScintilla* page = form_->EditorViews().Page;
  const int lines = page->lines();
  QProgressDialog progress(form_);
  progress.setObjectName("Impression");
  progress.setWindowTitle(AnsiToQString(MsgPrint() + form_->CurrentTopicTitle));
  // The range runs over line indices, matching setValue(i); an empty editor gives 0 to 0.
  progress.setRange(0, lines > 0 ? lines - 1 : 0);
  progress.show();

  QPainter painter;
  // If painting cannot start, the command ends and the progress dialog closes as it leaves scope.
  if (!painter.begin(&printer)) return;
  const QFont font(QStringLiteral("Courier New"), 10);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  // The area is in printer pixels, the same units as the metrics built on the printer.
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  // `y` is a baseline, so starting at the ascent puts the first line's top at the area's top.
  int y = metrics.ascent();
  auto printLine = [&](const QString& text) {
    // A new page is started when the line's descent would pass the bottom of the area.
    if (y > area.height() - metrics.descent()) {
      printer.newPage();
      y = metrics.ascent();
    }
    painter.drawText(0, y, text);
    y += metrics.lineSpacing();
  };
  printLine(QStringLiteral("Varnel"));
  printLine(QString());
  printLine(AnsiToQString(MsgProjectLabel() + form_->ProjectName + MsgDatedOn() + DateTimeToStr(Now())));
  printLine(AnsiToQString(MsgObjectLabel() + form_->CurrentTopicTitle));
  printLine(QString());
  for (int i = 0; i < lines; ++i) {
    QString text = page->text(i);
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    printLine(text);
    // Events are processed so Cancel can be pressed; a cancel or an aborted job stops the loop,
    // and painter.end still ends the job.
    QApplication::processEvents();
    if (progress.wasCanceled() || printer.printerState() == QPrinter::Aborted) break;
    progress.setValue(i);
  }
  // The bar is set to its maximum once the loop ends, even after a cancel.
  progress.setValue(progress.maximum());
  painter.end();
}

// ---------------------------------------------------------------- stand-in commands

// In the source view the last list (9997) and the last menu (158) are
// edited as file references and the result replaces the selection; the last
// list's ".lst" is added and remembered before the dialog opens, and a
// confirmed dialog remembers the file it saved.
// The image button (121), animation (140), banner (149) and division (150)
// open their forms on a new object; the division wraps the selection.
// Stand-in: the other kinds, and every kind in the visual view, need the
// object-editing dispatcher and the visual editor's objects, which are not
// built; the author is told.
void TVrn_Macro::InsertObjectKind(int kind) {
  TMainForm* form = form_;
  // The source view is the second page of TabEdition, and it also needs the editor to exist.
  const bool source = form->EditorViews().TabEdition != nullptr &&
                      form->EditorViews().TabEdition->currentIndex() == 1 && form->EditorViews().Page != nullptr;
  if (source) {
    QsciScintilla* page = form->EditorViews().Page;
    std::string markup;
    switch (kind) {
      case 121: markup = EditImageButtonObject(form, ""); break;
      case 140: markup = EditAnimationObject(form, nullptr); break;
      case 149: markup = EditBannerObject(form, nullptr); break;
      case 150:
        // A new division wraps the selection.
        markup = EditDivObject(form, kDefaultDivBox);
        // The division's markup is followed by the selected text and its end tag, all replacing
        // the selection; a cancelled dialog leaves the selection as it is.
        if (!markup.empty()) markup += QStringToAnsi(page->selectedText()) + "<<DIV(END)>>";
        break;
      default: break;
    }
    // These four kinds end here whether or not their dialog returned markup.
    if (kind == 121 || kind == 140 || kind == 149 || kind == 150) {
      if (!markup.empty()) page->replaceSelectedText(AnsiToQString(markup));
      return;
    }
  }
  if (!source || (kind != 9997 && kind != 158)) {
    ShowCommandUnavailable();
    return;
  }
  // A reference, so the changes below are kept in the form's settings.
  std::string& last = kind == 9997 ? form->Settings.LastList : form->Settings.LastMenu;
  // The check ignores case: "menus" becomes "menus.lst", while "a.LST" stays as it is.
  if (kind == 9997 && AnsiLowerCase(last).find(".lst") == std::string::npos) last += ".lst";
  const std::string markup = EditFileReference(last);
  if (markup.empty()) return;
  // Only a confirmed dialog gets here; a cancel keeps the name with its added ".lst".
  last = kind == 9997 ? LastListName() : LastMenuName();
  form->EditorViews().Page->replaceSelectedText(AnsiToQString(markup));
}

// Stand-in: inserting a macro link, the WinHelp import and help-context
// numbers in form sources tell the author they are not available.
void TVrn_Macro::InsertMacroLink() { ShowCommandUnavailable(); }
void TVrn_Macro::ImportWinHelpProject(const std::string&) { ShowCommandUnavailable(); }
void TVrn_Macro::UpdateHelpContexts(const std::string&) { ShowCommandUnavailable(); }
