/*
 * Builds the topic properties dialog's input from the caller's topic data and from the open
 * project, runs the dialog modally, and copies its result back. DialogInput adds the work folder,
 * the window names, the outline's titles and, when a project is open, its folder, name, template
 * names, object names and the style sheets of the topic on show. RunTopicPropertiesDialog reports
 * any exception raised while the dialog is built, and stores nothing unless the dialog ends with
 * 1. On that "Ok" path, the edited style sheets are written back to the current topic and every
 * result field is copied into the caller's result.
 */
#include "mainwindow/commands/topic_dialog.h"

#include <exception>
#include <memory>

#include "platform/vcl/classes.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "services/files/work_folder.h"
#include "services/toolbox/css_routines.h"
#include "services/windows/message_box.h"
#include "styles/templates/dialogs/new_page_dialog.h"
#include "styles/templates/dialogs/new_page_form.h"

namespace {

// What the dialog offers and shows of the open project and of the topic on show.
TNewPageInput DialogInput(const TTopicDialogInput& in) {
  // The fields up to objectNames are copied one for one from the caller; everything after them
  // comes from the work folder, the project file and the open project.
  TNewPageInput page;
  page.creation = in.creation;
  page.title = in.title;
  page.name = in.name;
  page.parent = in.parent;
  page.kind = in.kind;
  page.window = in.window;
  page.screen = in.screen;
  page.margin = in.margin;
  page.contents = in.contents;
  page.compile = in.compile;
  page.macros = in.macros;
  page.templateNames = in.templateNames;
  page.templateName = in.templateName;
  page.version = in.version;
  page.sequence = in.sequence;
  page.accessKey = in.accessKey;
  page.indexIcon = in.indexIcon;
  page.seeAlso = in.seeAlso;
  page.objects = in.objects;
  page.objectNames = in.objectNames;
  page.workFolder = WorkFolder();
  page.windows = ProjectFileAccess().WindowNames();
  const TOutline& outline = TopicStore().IndexRubrique;
  for (int line = 2; line <= outline.ItemCount(); ++line) page.topicTitles.push_back(outline.Items(line)->Text());
  TkaskVrProject* project = VrProject();
  // With no open project, the dialog gets no project folder or name, no readTemplate reader and no
  // style sheets, and the template and object lists are only what the caller passed.
  if (project == nullptr) return page;
  page.projectFolder = project->ProjectFolder;
  page.projectName = project->GetProjectName();
  TStringList list;
  // The project's model names fill the list only when the caller passed none, so a caller's list
  // is never mixed with the project's.
  if (page.templateNames.empty()) {
    list.SetText(project->GetModelNames());
    for (int i = 0; i < list.Count(); ++i) page.templateNames.push_back(list[i]);
  }
  // The dialog reads a template's variables on demand through the project pointer captured here.
  page.readTemplate = [project](const std::string& name) { return project->GetModelVariable(name); };
  // The project's object names, unless the caller read them already.
  if (page.objectNames.empty()) {
    project->GetAssociatedObjects(&list);
    for (int i = 0; i < list.Count(); ++i) page.objectNames.push_back(list[i]);
  }
  // The style sheets are those of the topic on show, whichever topic the dialog makes or changes.
  if (!project->CurrentTopic.empty()) {
    TStringList media;
    FillCssMediaTypes(&media);
    for (int i = 0; i < media.Count(); ++i) {
      const std::string sheet = project->GetTopicCss(project->CurrentTopic, media[i]);
      // Only media with a non-empty sheet get an entry, so a medium without a sheet is absent from
      // the map.
      if (!sheet.empty()) page.topicCss[media[i]] = sheet;
    }
  }
  return page;
}

}  // namespace

bool RunTopicPropertiesDialog(QWidget* owner, const TTopicDialogInput& in, TTopicDialogResult& out) {
  // The result is reset first, so every false return leaves accepted false and all fields at their
  // defaults.
  out = TTopicDialogResult();
  std::unique_ptr<TDlgNewPage> dialog;
  try {
    // DialogInput runs inside the try block, so an exception raised while reading the project is
    // reported like one raised by the dialog.
    dialog = std::make_unique<TDlgNewPage>(owner, DialogInput(in));
    dialog->FormCreate();
    dialog->Fill();
  } catch (const std::exception& e) {
    // A dialog that cannot be made changes nothing; the author hears why.
    dialog.reset();
    // The half-built dialog is destroyed before the message box opens.
    ShowMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
  // Any end other than 1, such as cancelling or closing, returns false with nothing stored.
  if (dialog->exec() != 1) return false;
  // The result is copied out before the dialog is destroyed on the next line.
  const TNewPageResult result = dialog->Result();
  dialog.reset();

  // Only "Ok" stores the style sheets the author changed, for the topic on show.
  if (TkaskVrProject* project = VrProject(); project != nullptr && !project->CurrentTopic.empty())
    for (const auto& [medium, sheet] : result.topicCss) project->SetTopicCss(project->CurrentTopic, medium, sheet);

  out.accepted = true;
  out.titles = result.titles;
  out.name = result.name;
  out.title = result.title;
  out.templateName = result.templateName;
  out.templateFile = result.templateFile;
  out.macros = result.macros;
  out.kind = result.kind;
  out.window = result.window;
  out.screen = result.screen;
  out.margin = result.margin;
  out.contents = result.contents;
  out.compile = result.compile;
  out.keyword = result.keyword;
  out.propagateContents = result.propagateContents;
  out.propagateCompile = result.propagateCompile;
  out.version = result.version;
  out.sequence = result.sequence;
  out.accessKey = result.accessKey;
  out.indexIcon = result.indexIcon;
  out.seeAlso = result.seeAlso;
  out.objects = result.objects;
  out.objectNames = result.objectNames;
  return true;
}
