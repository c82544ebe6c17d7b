// Opening and closing a project: the project object's part of it.
#include <QImage>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>

#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "project/containers/restore_points.h"
#include "project/object/project_publication.h"
#include "project/object/project_questions.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/projects/project_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/script_paths.h"

namespace {

const char* const kProjectSubFolders[] = {"MODELES.VRN", "IMAGES.VRN", "DATABASE.VRN", "RESTAURATION.VRN", "HLP16",
                                          "HLP32",       "HTMLHELP",   "HTML",         "SCRIPT",           "LOG.VRN"};
const char* const kDefaultStatusColors[] = {"1979602", "12615808", "15112960", "5876338"};
const std::uint64_t kFlushInterval = 300000;

// Runs the closing steps one after the other; the first failure is raised once
// every step has had its turn, so that a file that cannot be written never
// leaves a project half closed.
class TStepRunner {
 public:
  template <typename Fn>
  void operator()(Fn fn) {
    try {
      fn();
    } catch (...) {
      if (!first_) first_ = std::current_exception();
    }
  }
  void RaiseFirst() {
    if (first_) std::rethrow_exception(first_);
  }

 private:
  std::exception_ptr first_;
};

std::string DataFileOf(const std::string& projectFile) { return ChangeFileExt(projectFile, ".dat"); }

}  // namespace

// ==================================================================== opening

bool TkaskVrProject::OpenProject(const std::string& path) {
  if (path.empty() || !FileExists(path)) return false;
  TProjectWindow& window = ProjectWindow();

  ForceShow = false;
  ProjectFile = ExpandFileName(path);
  ProjectFolder = ExtractFilePath(ProjectFile);
  NoteBaseProjectFolder(ProjectFolder);
  TopicShown = false;
  ClearProjectCaches();
  ClearTopicCaches();
  // The first language of the project being opened is not known before its
  // data is read: nothing of the outgoing language may be written into it.
  ActiveLanguage.clear();
  Statuses->SetText("");
  EndPreviewProcess();
  ClearValueCache();
  // Pictures written once per project are written again for this one.
  ClearSavedOnceList();
  window.SetBusy(true);

  CurrentIndex = -1;
  bool prepared = false;
  try {
    prepared = PrepareProjectFolder();
  } catch (const std::exception&) {
    prepared = false;
  }
  ProjectVersionCache.clear();
  if (!prepared) {
    CloseProjectOnFailure();
    window.SetBusy(false);
    return false;
  }
  // Caches filled from the files just read go, and the project opens in its
  // own first language, with that language's statuses and tables.
  ClearProjectCaches();
  SetCurrentLanguage(GetFirstLanguage());
  LoadTopicStatuses();
  // A data file whose entries read at opening (variables, style-sheet lists,
  // statuses and their colours) cannot be read is refused as a damaged file:
  // opening over them would write them back empty at the closing.
  if (!DataArchive->DamagedEntry().empty()) {
    CloseProjectOnFailure();
    window.SetBusy(false);
    return false;
  }
  // The backup is taken once the data file has been read: a data file that
  // fails to open never replaces the last good copy. Opening has not changed it.
  const std::string dataFile = DataFileOf(ProjectFile);
  if (FileExists(dataFile)) CopyFileForced(dataFile, dataFile + ".bak-open");

  ModelFolder = GetProjectVariable("_MODELE_");
  if (!ModelFolder.empty()) ModelFolder = IncludeTrailingPathDelimiter(NormalizeSeparators(ModelFolder));
  window.ShowModelHelp(!ModelFolder.empty() && FileExists(ModelFolder + "info/index.htm") ? ModelFolder + "info/index.htm"
                                                                                          : std::string());

  LinkedProjectFolders->Clear();
  LinkedFoldersPending = true;

  ReadProjectSection();
  ProjectPublication().SetPublicationRoot(ProjectFolder);

  RunMode = 0;
  ProjectPublication().ClearPublishedTopicCache();
  RunTitles->Clear();
  RunTopics->clear();
  ScreenStyleSheets->Clear();
  PrintStyleSheets->Clear();

  SelectTopic("");
  window.AddRibbonProjectPages();
  CreateEditor();

  // The topic on show at the last closing, or the first topic when there was
  // none or it is gone.
  const std::string lastTopic = GetProjectVariable("_LAST_TOPIC_");
  const int line = lastTopic.empty() ? 0 : Tree().GetTextItem(lastTopic);
  window.SelectTreeLine(line >= 1 ? line : 2);

  RefreshLanguageCombo();
  window.PrepareSourceEditor();
  // The one point of this opening (the recovery copies make none of their own).
  if (AppIni == nullptr || AppIni->ReadBool("CONFIG", "Auto backup", true)) MakeRestorePoint(ProjectFile, MsgOpeningProject());
  window.SetRootPicture(ReadProtectionFlag(GetProjectName()));
  window.SelectTreeView();
  window.SetBusy(false);
  return true;
}

const TFastStringList& TkaskVrProject::LinkedFolders() {
  if (LinkedFoldersPending) {
    LinkedFoldersPending = false;
    TStringList known;
    GetKnownProjects(&known);
    LinkedProjectFolders->Clear();
    for (int i = 0; i < known.Count(); ++i) {
      const std::string file = GetProjectFilePath(known[i]);
      if (!file.empty()) LinkedProjectFolders->Add(ExtractFilePath(file));
    }
  }
  return *LinkedProjectFolders;
}

void TkaskVrProject::ReadProjectSection() {
  const std::string section = GetProjectName();
  TFootnoteSettings& notes = ProjectWindow().Footnotes;
  AutoLang = AppIni->ReadBool(section, "autolang", true);
  notes.StartNote = AppIni->ReadString(section, "StartNote", "");
  notes.EndNote = AppIni->ReadString(section, "EndNote", "");
  notes.TitreNote = AppIni->ReadString(section, "TitreNote", "");
  notes.IdNote = AppIni->ReadString(section, "IdNote", "NotesPage");
  notes.Roman = AppIni->ReadBool(section, "romain", false);
  notes.AutoNote = AppIni->ReadBool(section, "autonote", true);
  notes.BulleNote = AppIni->ReadString(section, "bullenote", "true") == "true";
  HomePageName = AppIni->ReadString(section, "Page acceuil", "index");
  PublicationName = AppIni->ReadString(section, "NAMEPUB", "");
}

bool TkaskVrProject::PrepareProjectFolder() {
  try {
    TProjectWindow& window = ProjectWindow();
    const std::string base = ChangeFileExt(ProjectFile, "");
    for (const char* folder : kProjectSubFolders) ForceFolder(ProjectFolder + folder);

    // Icons of the compile log: one rule per component script, and its bitmap
    // made a PNG picture of the project's log folder once.
    const std::string scripts = WorkFolder() + "SYSTEM.VRN/SCRIPT/";
    const std::string logFolder = ProjectFolder + "LOG.VRN/";
    std::string css;
    for (const TSearchRec& entry : FindEntries(scripts, "*.spr")) {
      if (entry.Attr & faDirectory) continue;
      const std::string name = ChangeFileExt(entry.Name, "");
      css += "." + name + "{background-image:url(" + name + ".png" + ")}" + kCRLF;
      const std::string png = logFolder + name + ".png";
      const std::string bmp = scripts + name + ".bmp";
      if (!FileExists(png) && FileExists(bmp)) {
        const QImage picture(QString::fromStdString(FsPath(bmp).string()));
        if (!picture.isNull()) SaveBitmapAsPng(png, picture, clNone);
      }
    }
    const std::string errorIcon = WorkFolder() + "SYSTEM.VRN/log-error-topic.png";
    if (FileExists(errorIcon)) {
      CopyFileForced(errorIcon, logFolder + "log-error-topic.png");
      css += std::string(".topic-error{background-image:url(log-error-topic.png") + ")}" + kCRLF;
    }
    Log->SetExtraCss(css);

    TopicKeywords->LoadFromFile(base + ".key");

    OpenArchive();

    DataArchive->ExtractToStrings("data/proprietes.txt", *Variables);
    DataArchive->ExtractToStrings("data/css-conditional-comments.txt", *CssConditionalComments);
    DataArchive->ExtractToStrings("data/css-conditional-inclusion.txt", *CssConditionalInclusion);

    GlobalPages().Cache.Clear();
    window.ClearBookmarkList();
    UpdateBookmarkPanel();

    if (!window.OpenProjectStore(ProjectFile)) return false;

    DeleteCompiledScripts(ProjectFolder + "SCRIPT/");
    OutlineFile = GetProjectFilePath(ExtractFileName(base));
    LastCreatedIndex = -1;
    LoadStatusColors();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TkaskVrProject::LoadStatusColors() {
  DataArchive->ExtractToStrings("data/statutc.txt", *StatusColors);
  if (StatusColors->Count() == 0)
    for (const char* colour : kDefaultStatusColors) StatusColors->Add(colour);
  for (int i = 0; i < StatusColors->Count(); ++i) StatusColors->PutObject(i, StrToInt(Trim((*StatusColors)[i])));
}

void TkaskVrProject::CloseProjectOnFailure() {
  // Nothing was changed yet: everything that opened is let go without writing.
  TStepRunner step;
  step([&] { ProjectWindow().AbandonProjectStore(); });
  step([&] {
    if (DataArchive) DataArchive->Close();
  });
  TopicKeywords->Clear();
  Variables->Clear();
  CssConditionalComments->Clear();
  CssConditionalInclusion->Clear();
  StatusColors->Clear();
  Statuses->SetText("");
  TopicProperties.reset();
  KeywordIni.reset();
  ClearProjectCaches();
  ClearTopicCaches();
  CurrentTopic.clear();
  CurrentIndex = -1;
  ModelFolder.clear();
  OutlineFile.clear();
  ProjectFile.clear();
  ProjectFolder.clear();
}

// ==================================================================== closing

void TkaskVrProject::CloseProject() {
  if (ProjectFile.empty()) return;
  TProjectWindow& window = ProjectWindow();
  TStepRunner step;

  step([&] { ResetLanguageToFirst(); });
  SavedLanguageIndex = 0;
  step([&] { PruneRestorePoints(ProjectFolder, AppIni ? AppIni->ReadInteger("CONFIG", "maxrestauration", 50) : 50); });
  SetProjectVariable("_LAST_TOPIC_", CurrentTopic);
  ProjectVersionCache.clear();
  step([&] { window.ResetPanelsForClose(); });
  step([&] { ProjectPublication().ClearScriptCache(); });
  step([&] { CloseProjectData(); });
  step([&] { window.RemoveRibbonProjectPages(); });
  SelectTopic("");
  ModelFolder.clear();
  step([&] { window.ResetModelHelp(); });
  step([&] {
    std::unique_ptr<TIniFile32> properties = std::move(TopicProperties);
    if (properties) properties->UpdateFile();
  });
  const std::string folder = ProjectFolder;
  ProjectFile.clear();
  ProjectPublication().SetPublicationRoot("");
  Log->SetViewerVisible(false);
  step([&] { window.ResetRootPicture(); });
  DeleteFile(folder + "html/WYSIWYG-editeur.css");
  window.LanguagePanelVisible = false;
  step.RaiseFirst();
}

void TkaskVrProject::CloseProjectData() {
  TProjectWindow& window = ProjectWindow();
  TStepRunner step;
  KeywordIni.reset();
  step([&] {
    SaveTopicStatuses();
    DataArchive->AddStrings("data/statutc.txt", *StatusColors);
  });
  FreeEditor();
  ClearProjectCaches();
  ClearTopicCaches();
  step([&] { window.BlankPreview(); });
  step([&] { SaveProjectData(); });
  TopicKeywords->Clear();
  step([&] { CloseArchive(); });
  if (!ProjectFile.empty()) {
    const std::string dataFile = DataFileOf(ProjectFile);
    step([&] {
      if (FileExists(dataFile)) CopyFileForced(dataFile, dataFile + ".bak-close");
    });
  }
  step([&] { window.CloseProjectStore(); });
  step([&] { window.FreeSettingsStore(); });
  step.RaiseFirst();
}

void TkaskVrProject::SaveProjectData() {
  SetProjectVariable("topic.favori", ProjectWindow().FavouritesText());
  DataArchive->AddStrings("data/proprietes.txt", *Variables);
  DataArchive->AddStrings("data/css-conditional-comments.txt", *CssConditionalComments);
  DataArchive->AddStrings("data/css-conditional-inclusion.txt", *CssConditionalInclusion);
  DataArchive->Save();
}

void TkaskVrProject::FlushArchiveIfDue() { FlushArchiveIfDue(GetTickCount()); }

void TkaskVrProject::FlushArchiveIfDue(std::uint64_t now) {
  if (!DataArchive || !DataArchive->IsOpen() || now - LastFlushTick <= kFlushInterval) return;
  const std::uint64_t started = GetTickCount();
  // Everything the project keeps in memory goes into the data file with it,
  // so that a crash loses at most one interval's work.
  if (!ProjectFile.empty()) {
    SaveTopicStatuses();
    DataArchive->AddStrings("data/statutc.txt", *StatusColors);
    SaveProjectData();
  } else {
    DataArchive->Save();
  }
  LastFlushTick = now + (GetTickCount() - started);
}

void TkaskVrProject::OpenArchive() { DataArchive->Open(DataFileOf(ProjectFile)); }

void TkaskVrProject::CloseArchive() { DataArchive->Close(); }

void TkaskVrProject::SaveCurrentTopicIfOpen() {
  if (!ProjectFile.empty() && IsProjectOpen()) SaveCurrentTopic();
}

// ==================================================================== moving

bool TkaskVrProject::MoveProjectTo(const std::string& name, const std::string& targetFolder) {
  const bool wasOpen = !ProjectFile.empty() && SameText(name, GetProjectName());
  const std::string oldPath = wasOpen ? ProjectFile : GetProjectFilePath(name);
  if (wasOpen) {
    CloseProject();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  bool moved = false;
  std::string destination;
  if (!oldPath.empty()) {
    const std::string source = ExcludeTrailingPathDelimiter(ExtractFilePath(oldPath));
    // The folder arrives in the target under its own name, so that name is
    // where the project lies afterwards.
    destination = ExpandFileName(IncludeTrailingPathDelimiter(targetFolder) + ExtractFileName(source));
    if (!SameFile(source, destination) && !AnsiSameText(source, destination) && !PathExists(destination)) {
      std::error_code ec;
      ForceFolder(IncludeTrailingPathDelimiter(targetFolder));
      std::filesystem::rename(FsPath(source), FsPath(destination), ec);
      if (ec) {
        // Another file system: copied, then the source removed.
        std::filesystem::copy(FsPath(source), FsPath(destination), std::filesystem::copy_options::recursive, ec);
        if (!ec) std::filesystem::remove_all(FsPath(source), ec);
        else std::filesystem::remove_all(FsPath(destination), ec);
        moved = !PathExists(source) && DirectoryExists(destination);
      } else {
        moved = true;
      }
    }
  }
  if (moved) {
    AppIni->WriteString(name, "Répertoire du projet"_a, destination);
    if (PathCache) PathCache->Clear();
  }
  if (wasOpen) {
    const std::string reopen = moved ? IncludeTrailingPathDelimiter(destination) + ExtractFileName(oldPath) : oldPath;
    if (OpenProject(reopen)) ProjectWindow().EnsureSettingsStore(ChangeFileExt(reopen, ".rvr"));
  }
  return moved;
}

bool TkaskVrProject::MoveProject() {
  std::string name = GetProjectName();
  std::string target;
  if (!ProjectQuestions().ChooseMoveProject(name, target)) return false;
  return MoveProjectTo(name, target);
}
