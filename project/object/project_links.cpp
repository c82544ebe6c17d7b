#include "project/object/project_links.h"

#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/store_hooks.h"
#include "project/store/topic_store.h"
#include "services/publication_state/compile_variables.h"
#include "publish/pdf/pdf_hooks.h"
#include "script/engine/compile_log.h"
#include "services/toolbox/object_properties.h"
#include "styles/model/css_variables.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i)
    if (!Trim(list[i]).empty()) out.push_back(list[i]);
  return out;
}

}  // namespace

void ConnectProjectLinks(TkaskVrProject& project) {
  TkaskVrProject* p = &project;

  TObjectPropertyLinks& properties = ObjectPropertyLinks();
  properties.PropertiesFile = [p] { return p->GetTopicPropertiesIni(); };
  properties.TopicRecord = [](const std::string& title) { return GetTopicRecord(title); };
  properties.Cache = [p] { return p->PropertyCache.get(); };

  TTopicStoreHooks& store = TopicStoreHooks();
  // Only the ids already cached: the store computes the others itself.
  store.LookupTopicId = [p](const std::string& title) {
    std::string id;
    return p->CachedTopicId(title, id) ? StrToIntDef(id, -1) : -1;
  };
  store.HasProjectObject = [] { return true; };
  store.GetProjectVariable = [p](const std::string& name) { return p->GetProjectVariable(name); };
  store.GetProjectVersion = [p] { return p->GetProjectVersion(); };
  store.SetModified = [p] { p->SetModified(true); };
  store.IsFirstLanguage = [p] { return p->GetLanguageCode().empty(); };
  store.GetLanguageCode = [p] { return p->GetLanguageCode(); };
  store.GetProjectLanguages = [p] { return Lines(p->GetProjectLanguages()); };
  store.GetAutoLang = [p] { return p->GetAutoLang(); };
  store.LoadTopicTranslation = [p](const std::string& title, std::string& digest) {
    std::string text = p->LoadTopicTranslation(title, p->GetCurrentLanguage());
    digest = p->TranslationDigest;
    return text;
  };
  store.SaveTopicTranslation = [p](const std::string& title, const std::string& text, const std::string& digest) {
    p->SaveTopicTranslation(title, p->GetCurrentLanguage(), digest, text);
  };
  store.LoadTopicTranslationInfo = [p](const std::string& title, std::string& created, std::string& modified) {
    TStringList info;
    info.SetText(p->LoadTopicTranslationInfo(title, p->GetCurrentLanguage()));
    created = info.Values("Create");
    modified = info.Values("Modif");
    return info.Count() > 0;
  };
  store.SetTopicProperty = [p](const std::string& title, const std::string& name, const std::string& value) {
    p->SetTopicProperty(title, name, value);
  };
  store.GetTopicMapId = [p](const std::string& title) { return p->GetTopicMapId(title); };
  store.MakeRestorePoint = [p](const std::string& comment) { MakeRestorePoint(p->ProjectFile, comment); };
  store.CreateRestorePoint = [p](const std::string& comment, bool withData) {
    CreateRestorePoint(p->ProjectFile, comment, withData);
  };

  CssProjectLink().GetProjectVariable = [p](const std::string& name) { return p->GetProjectVariable(name); };
  CssProjectLink().GetActiveTheme = [p] { return p->GetActiveTheme(); };

  TPdfHooks& pdf = PdfHooks();
  pdf.ProjectFolder = [p] { return p->ProjectFolder; };
  pdf.TranslatedTopicTitle = [p](const std::string& title) { return p->GetTranslatedTopicTitle(title); };
  pdf.CompileVariable = [](const std::string& name) { return CompileVariables().GetValue(name); };

  TScriptCompileLogHooks& log = ScriptCompileLog();
  log.LoggingEnabled = [p] { return p->DebugMode; };
  log.AddComponentEntry = [p](const std::string& text, int ms) {
    if (p->Log) p->Log->AddComponentEntry(text, ms);
  };
  log.AddScriptError = [p](const std::string& text, int line) {
    if (p->Log) p->Log->AddScriptError(text, line);
  };
}

void DisconnectProjectLinks() {
  ResetObjectPropertyLinks();
  TTopicStoreHooks fresh;
  TTopicStoreHooks& store = TopicStoreHooks();
  store.LookupTopicId = fresh.LookupTopicId;
  store.HasProjectObject = fresh.HasProjectObject;
  store.GetProjectVariable = fresh.GetProjectVariable;
  store.GetProjectVersion = fresh.GetProjectVersion;
  store.SetModified = fresh.SetModified;
  store.IsFirstLanguage = fresh.IsFirstLanguage;
  store.GetLanguageCode = fresh.GetLanguageCode;
  store.GetProjectLanguages = fresh.GetProjectLanguages;
  store.GetAutoLang = fresh.GetAutoLang;
  store.LoadTopicTranslation = fresh.LoadTopicTranslation;
  store.SaveTopicTranslation = fresh.SaveTopicTranslation;
  store.LoadTopicTranslationInfo = fresh.LoadTopicTranslationInfo;
  store.SetTopicProperty = fresh.SetTopicProperty;
  store.GetTopicMapId = fresh.GetTopicMapId;
  store.MakeRestorePoint = fresh.MakeRestorePoint;
  store.CreateRestorePoint = fresh.CreateRestorePoint;

  CssProjectLink().GetProjectVariable = [](const std::string&) { return std::string(); };
  CssProjectLink().GetActiveTheme = [] { return std::string(); };

  TPdfHooks& pdf = PdfHooks();
  pdf.ProjectFolder = nullptr;
  pdf.TranslatedTopicTitle = nullptr;
  pdf.CompileVariable = nullptr;

  ScriptCompileLog() = TScriptCompileLogHooks();
}
