#include "script/library/insert_script_dialog.h"

#include <algorithm>
#include <set>

#include "platform/vcl/classes.h"
#include "project/containers/file_project.h"
#include "project/object/vr_project.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_pool.h"
#include "script/engine/param_header.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/param_codec.h"
#include "services/text/string_routines.h"
#include "services/toolbox/field_codes.h"

namespace {
TInsertScriptDialogs defaultDialogs;
TInsertScriptDialogs* installedDialogs = nullptr;

constexpr char kReferenceSeparator = '\x05';

// The pieces between separators; a closing separator adds no empty piece.
std::vector<std::string> SplitPairs(const std::string& text, char separator) {
  std::vector<std::string> out = SplitText(text, separator);
  if (out.back().empty()) out.pop_back();
  return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// "<<???(...)>>": an object code of three letters.
bool IsObjectCode(const std::string& text) {
  const std::string t = Trim(text);
  return t.size() >= 10 && t.compare(0, 2, "<<") == 0 && t[5] == '(' && t.compare(t.size() - 3, 3, ")>>") == 0;
}
}  // namespace

TInsertScriptDialogs& InsertScriptDialogs() { return installedDialogs ? *installedDialogs : defaultDialogs; }
void SetInsertScriptDialogs(TInsertScriptDialogs* dialogs) { installedDialogs = dialogs; }

std::string ShowInsertScriptDialog(const std::string& script, const std::string& parameters,
                                   const std::string& nameFilter) {
  TInsertScriptRequest request;
  request.NameFilter = nameFilter;
  request.FileName = script;
  request.Parameters = parameters;
  return InsertScriptDialogs().InsertScriptDialog(request);
}

std::string EditScriptReference(const std::string& script, const std::string& parameters,
                                const std::string& selectedText) {
  TInsertScriptRequest request;
  request.FileName = script;
  request.Parameters = parameters;
  request.PairSeparator = kReferenceSeparator;
  request.ReferenceEdit = true;
  request.SelectedText = selectedText;
  request.HasSelection = !selectedText.empty();
  return InsertScriptDialogs().InsertScriptDialog(request);
}

std::vector<std::string> ComponentFolders() {
  std::vector<std::string> folders;
  std::string root = PublicationRoot();
  if (root.empty() && VrProject() != nullptr) root = VrProject()->ProjectFolder;
  if (!root.empty()) folders.push_back(IncludeTrailingPathDelimiter(root) + "SCRIPT/");
  if (!WorkFolder().empty()) folders.push_back(IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/SCRIPT/");
  return folders;
}

bool IsTemplateName(const std::string& name) { return LowerCase(name).find(".tvr") != std::string::npos; }

std::string ResolveComponentFile(const std::string& name) {
  std::string file = Trim(name);
  if (file.empty()) return {};
  const std::string lower = LowerCase(file);
  if (lower.find(".spr") == std::string::npos && lower.find(".tvr") == std::string::npos) file += ".spr";
  for (const std::string& folder : ComponentFolders())
    if (FileExists(folder + file)) return folder + file;
  return {};
}

std::vector<std::string> ListComponentFiles(const std::string& extension, const std::string& nameFilter) {
  std::set<std::string, bool (*)(const std::string&, const std::string&)> names(
      [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
  const std::string wanted = LowerCase(extension);
  for (const std::string& folder : ComponentFolders()) {
    TStringList found;
    SearchFiles(folder, extension, found);
    for (int i = 0; i < found.Count(); ++i) {
      const std::string name = ExtractFileName(found[i]);
      if (LowerCase(name).find(wanted) == std::string::npos) continue;
      if (!nameFilter.empty() && !MatchesMask(name, nameFilter)) continue;
      names.insert(name);
    }
  }
  return {names.begin(), names.end()};
}

std::vector<TScriptParamRow> ReadParamRows(const std::string& file, std::string* hint, std::string* body) {
  std::vector<TScriptParamRow> rows;
  TParamParsor header;
  if (!header.LoadFromFile(file)) return rows;
  for (int i = 0; i < header.Count(); ++i) {
    const TParamItem* item = header.GetParam(i);
    rows.push_back({item->Name, item->Default, ParamTypeName(item->TypeCode), item->Choices});
  }
  if (hint != nullptr) *hint = header.HintText;
  if (body != nullptr) *body = header.Body;
  return rows;
}

std::string GetParamText(const std::vector<TScriptParamRow>& rows, char separator) {
  std::string text;
  for (const TScriptParamRow& row : rows) {
    if (row.Value.empty()) continue;
    if (!text.empty()) text += separator;
    text += row.Name + "=" + EncodeParamValue(row.Value);
  }
  return text;
}

void ApplyParamText(std::vector<TScriptParamRow>& rows, const std::string& text, char separator) {
  for (const std::string& pair : SplitPairs(text, separator)) {
    const std::size_t equal = pair.find('=');
    if (equal == std::string::npos) continue;
    const std::string name = LowerCase(Trim(pair.substr(0, equal)));
    for (TScriptParamRow& row : rows)
      if (LowerCase(row.Name) == name) row.Value = DecodeParamValue(pair.substr(equal + 1));
  }
}

std::string ComponentReference(const std::string& script, const std::string& parameters) {
  return "<<REF(" + script + (parameters.empty() ? std::string() : ":" + parameters) + ")>>";
}

bool ApplySelectionToRows(std::vector<TScriptParamRow>& rows, const std::string& hint, const std::string& selection) {
  const std::string lowerHint = LowerCase(hint);
  for (TScriptParamRow& row : rows) {
    if (!row.Value.empty()) continue;
    if (lowerHint.find("#" + LowerCase(row.Name) + "=seltext") == std::string::npos) continue;
    // The scan ends at the first row asking for the selection, used or not.
    if (selection.empty() || IsObjectCode(selection)) return false;
    row.Value = DecodeParamValue(selection);
    return true;
  }
  return false;
}

std::string SubstituteTemplate(const std::string& body, const std::vector<TScriptParamRow>& rows, bool hasSelection,
                               const std::string& selection) {
  std::string text = Trim(body);
  for (const TScriptParamRow& row : rows) text = ReplaceAll(text, "$" + row.Name + "$", row.Value);
  for (int n = -4; n <= 30; ++n) {
    const std::string mark = "$#" + std::to_string(n) + "$";
    if (text.find(mark) != std::string::npos)
      text = ReplaceAll(text, mark, SubstituteFields("[#" + std::to_string(n) + "]"));
  }
  if (hasSelection) {
    text = ReplaceAll(text, "$SELECT$", selection);
    text = ReplaceAll(text, "\r\n", "%13%10");
  }
  return text;
}

std::string RunStaticScript(const std::string& script, const std::string& parameters) {
  std::string file;
  if (VrProject() != nullptr && !VrProject()->ProjectFolder.empty() &&
      FileExists(IncludeTrailingPathDelimiter(VrProject()->ProjectFolder) + script))
    file = IncludeTrailingPathDelimiter(VrProject()->ProjectFolder) + script;
  else if (!WorkFolder().empty() && FileExists(IncludeTrailingPathDelimiter(WorkFolder()) + script))
    file = IncludeTrailingPathDelimiter(WorkFolder()) + script;
  else
    file = ResolveComponentFile(script);
  if (file.empty()) return {};
  return RunScriptText(ReadFileBytes(file), parameters);
}

std::string NoSourceListName(bool wholeProject, int topicRecord) {
  return wholeProject ? std::string("Projet.nosource") : std::to_string(topicRecord) + ".nosource";
}

bool AppendNoSourceComponent(const std::string& listName, const std::string& script, const std::string& parameters) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || project->ProjectFile.empty()) return false;
  try {
    TFileProject store(ChangeFileExt(project->ProjectFile, ".rvr"));
    std::string text;
    store.ReadStreamText(listName, text);
    project->SaveHistoryVersion("historique\\nosource\\", listName, text);
    text += script + ":" + parameters + "\r\n";
    return store.WriteStreamText(listName, text) && store.Save();
  } catch (const std::exception&) {
    return false;
  }
}
