/*
 * Saves a text as a template in a TTemplateStore. SaveTopicTemplate asks for a name and maps it
 * with TemplateStoreName to a store name and caption. It puts the current topic's properties block
 * in front of a topic's text and asks before overwriting a listed name; only then does it call
 * SetText. The editor overload runs this on a TProjectTemplateStore. Each method of that store
 * reads the open project through VrProject() and gives an empty value or false when there is none.
 */
#include "styles/templates/dialogs/template_saving.h"

#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "services/files/work_folder.h"
#include "services/text/qtext.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/toolbox_files.h"
#include "services/windows/message_box.h"
#include "styles/templates/dialogs/template_dialogs.h"

std::string SaveTopicTemplate(QWidget* owner, const std::string& text, bool topicText, const std::string& extension,
                              TTemplateStore& store) {
  const std::string section = TemplateSectionOfExtension(extension);
  std::string name, description;
  if (!AskTemplateName(owner, section, name, description)) return {};
  // A description of nothing but "/", ":" and the like leaves no name to store under.
  if (name.empty() || name == "!") return {};
  // A standard or popup template uses its name for both fields. An object template "Menu" in
  // project "P" is stored under the project library's "Menu.MOJ" path, with "P@Menu" as its
  // caption key. "!Menu" is stored under the work folder's "Menu.MOJ", with "!Menu" as its caption
  // key.
  const TTemplateStoreName where =
      TemplateStoreName(name, extension, store.ProjectFolder(), store.WorkFolder(), store.ProjectName());

  std::string saved = text;
  TTopicBlockSource topic;
  // Only a topic's text gets a block, and only when the store has a topic on show; otherwise the
  // text is saved as it is.
  if (topicText && store.CurrentTopic(topic)) {
    std::string block;
    // Every line, the last one included, ends with CR LF, so the template text starts on its own
    // line after the end marker.
    for (const std::string& line : BuildTopicBlock(topic)) block += line + "\r\n";
    saved = block + text;
  }

  bool listed = false;
  // Names compare without regard to case, so a listed "menu" counts as "Menu" and triggers the
  // question.
  for (const std::string& stored : store.Names()) listed = listed || AnsiSameText(stored, where.store);
  if (listed) {
    const std::string caption =
        GetTemplateCaption(store.WorkFolder(), where.caption, section, store.ProjectName());
    // On No the store is not written, yet the name is still returned, as after a save.
    if (ShowMessageDlg(LoadResourceText(11) + "\r\n\r\n" + caption, mtConfirmation, mbYes | mbNo) != mrYes)
      return name;
  }
  store.SetText(where.store, saved);
  return name;
}

std::string SaveTopicTemplate(QWidget* owner, QsciScintilla* editor, const std::string& extension) {
  if (editor == nullptr || VrProject() == nullptr || VrProject()->ProjectFile.empty()) return {};
  TProjectTemplateStore store;
  // Only the editor named "Page" passes topicText, so only its text takes the topic block.
  return SaveTopicTemplate(owner, QStringToAnsi(editor->text()), editor->objectName() == "Page", extension, store);
}

std::vector<std::string> TProjectTemplateStore::Names() {
  std::vector<std::string> names;
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return names;
  TStringList list;
  // The model names come as one text, and TStringList splits it into one name per line.
  list.SetText(project->GetModelNames());
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  return names;
}

std::string TProjectTemplateStore::Text(const std::string& name) {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetModelVariable(name) : std::string();
}

void TProjectTemplateStore::SetText(const std::string& name, const std::string& text) {
  if (TkaskVrProject* project = VrProject()) project->SetModelVariable(name, text);
}

std::string TProjectTemplateStore::ProjectFolder() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ProjectFolder : std::string();
}

std::string TProjectTemplateStore::ProjectName() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetProjectName() : std::string();
}

std::string TProjectTemplateStore::WorkFolder() { return ::WorkFolder(); }

bool TProjectTemplateStore::CurrentTopic(TTopicBlockSource& source) {
  TkaskVrProject* project = VrProject();
  // Returning false here makes SaveTopicTemplate save the text without a block.
  if (project == nullptr || project->CurrentTopic.empty()) return false;
  TTopicProperties props;
  GetCurrentTopicProperties(props);
  source = TTopicBlockSource();
  source.compile = props.Compile != 0;
  source.margin = props.Margin;
  source.contents = props.InContents != 0;
  source.style = props.Style;
  source.macro = props.EntryMacros;
  const std::vector<std::string> windows = ProjectFileAccess().WindowNames();
  // The window number indexes the project file's window names. A negative or too-large number
  // leaves the window empty, so "fenetre=" is written bare.
  if (props.Window >= 0 && props.Window < static_cast<int>(windows.size())) source.window = windows[props.Window];
  // Stand-in: the project keeps no screen definitions yet, so no screen
  // number designates one and "fond" is never written.
  TStringList objects;
  // Each "name=value" line of the topic's objects becomes a pair with its value decoded, in the
  // order read. Lines without "=" are skipped.
  ReadObjectProperties(project->CurrentTopic, &objects);
  for (int i = 0; i < objects.Count(); ++i) {
    const std::string& line = objects[i];
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    source.objects.emplace_back(line.substr(0, eq), DecodePropertyValue(line.substr(eq + 1)));
  }
  return true;
}
