/*
 * Builds and tears down the single project object and prepares the work folder it runs from.
 * Construction installs the object's own topic store, registers the object so VrProject() returns
 * it, creates the owned lists and caches, runs the first-use installation, then opens the
 * application INI and the run objects. The INI comes after first use because that step may copy
 * the start-up INI into place. FreeOwnedObjects and the destructor undo construction, and the
 * cache-clearing methods test owned caches for null, since FreeOwnedObjects may already have reset
 * them.
 */
#include "project/object/vr_project.h"

#include <utility>
#include <vector>

#include "services/ini/app_ini.h"
#include "services/files/work_folder.h"
#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "project/object/editor_bridge.h"
#include "project/object/project_publication.h"
#include "project/object/project_window.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/external_programs.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/program_version.h"
#include "services/toolbox/text_cache.h"
#include "topic/markup/image_topic.h"
#include "topic/pictures/picture_cache.h"

namespace {

// A function-local static that stays null until a constructor stores itself, and is reset by that
// object's destructor.
TkaskVrProject*& Instance() {
  static TkaskVrProject* project = nullptr;
  return project;
}

// The script a current work folder holds; its absence asks for a new installation.
const char* const kInstalledMarker = "system.vrn/script/autotitre.spr";

// The style-sheet routines read the work folder's own "defaut.css", the
// picture loader its "no picture" picture and the HTML check its Tidy
// options; an installation that lacks one gets it, and a copy the user
// changed is kept. A failed copy is not fatal:
// the readers take a missing file as empty.
void InstallWorkFolderDefaults(const std::string& programFolder, const std::string& workFolder) {
  // Each target lists its sources in order of preference; defaut.css comes from the work folder's
  // SYSTEM.VRN copy before the program folder's.
  const std::pair<std::string, std::vector<std::string>> wanted[] = {
      {workFolder + "defaut.css", {workFolder + "SYSTEM.VRN/CSS/defaut.css", programFolder + "SYSTEM.VRN/CSS/defaut.css"}},
      {workFolder + "BMP/NOBITMAP.BMP", {programFolder + "BMP/NOBITMAP.BMP"}},
      {workFolder + "tidy-standard-settings.txt", {programFolder + "tidy-standard-settings.txt"}},
  };
  for (const auto& [target, sources] : wanted) {
    // An existing target is never overwritten.
    if (FileExists(target)) continue;
    for (const std::string& from : sources) {
      if (!FileExists(from)) continue;
      try {
        CopyFileForced(from, target);
      } catch (const std::exception&) {
      }
      // Only the first source that exists is tried, even when its copy threw.
      break;
    }
  }
}

}  // namespace

TkaskVrProject* VrProject() { return Instance(); }

std::string DefaultProgramDataFolder() {
  const std::string exeFolder = ::ProgramFolder();
  // The executable's folder is used when it holds SYSTEM.VRN; otherwise the build's data folder,
  // when defined and present; otherwise the executable's folder anyway.
  if (DirectoryExists(exeFolder + "SYSTEM.VRN")) return exeFolder;
#ifdef VARNEL_BUILD_DATA_DIR
  if (DirectoryExists(VARNEL_BUILD_DATA_DIR)) return IncludeTrailingPathDelimiter(VARNEL_BUILD_DATA_DIR);
#endif
  return exeFolder;
}

void DeleteCompiledScripts(const std::string& folder) {
  if (!DirectoryExists(folder)) return;
  WalkFolderTreeFiles(
      folder, "*.bin",
      [](void*, const std::string& where, const TSearchRec& entry) {
        // Zoomed pictures are kept, except those made for PDF output.
        const bool keep = StartsText("zoom", entry.Name) && Pos("/pdf/", LowerCase(NormalizeSeparators(where))) == 0;
        // A Pos of 0 means the lower-cased path has no "/pdf/": "zoom1.bin" under html/ is kept,
        // the same file under PDF/ is deleted, and "page.bin" is deleted anywhere.
        if (!keep) DeleteFile(where + entry.Name);
        return true;
      },
      nullptr);
}

// ==================================================================== statuses

std::string TStatutTopics::GetStatus(const std::string& id) {
  // An id with no stored status reads as "0".
  std::string v = list_.GetValue(id);
  return v.empty() ? "0" : v;
}

void TStatutTopics::SetStatus(const std::string& id, const std::string& value) { list_.SetValue(id, value); }

std::string TStatutTopics::GetText() { return list_.GetValuesText(); }

void TStatutTopics::SetText(const std::string& text) {
  // Clearing first drops ids that are absent from the new text.
  list_.Clear();
  list_.SetValuesText(text);
}

// ==================================================================== construction

TkaskVrProject::TkaskVrProject(const TProjectStartup& startup)
    : store_(std::make_unique<TTopicStore>()), startup_(startup) {
  // Takes over what the currently installed store holds before this object's own store is
  // installed in its place.
  store_->TakeInstalledFrom(TopicStore());
  SetTopicStore(store_.get());
  startup_.WorkFolder = IncludeTrailingPathDelimiter(startup_.WorkFolder);
  // With trailing delimiters, every path below is built by plain concatenation, as in WorkFolder()
  // + "log.txt".
  startup_.ProgramFolder = IncludeTrailingPathDelimiter(startup_.ProgramFolder);
  if (startup_.ProgramName.empty()) startup_.ProgramName = "varnel";
  if (startup_.ProgramVersion.empty()) startup_.ProgramVersion = ProgramFileVersion();

  // 1.
  ProjectFile.clear();
  DateGuard = false;
  EditorAllowed = true;
  PreviewProcess = -1;
  CreatedTick = LastTrimTick = LastFlushTick = GetTickCount();
  // The main window keeps the work folder for everyone; it has chosen it
  // before making the project object.
  SetWorkFolder(startup_.WorkFolder);
  // TopicTree and RecordIndex point into the owned store; Tree() and Records() fall back to the
  // installed store when either is null.
  TopicTree = &store_->IndexRubrique;
  RecordIndex = &store_->tslindex;
  // From here on, VrProject() returns this object for every step below.
  Instance() = this;
  // 2, 3.
  CreateOwnedObjects();
  // 4.
  TopicKeywords = std::make_unique<TkaskVrKeyWord>();
  ImageKeywords = std::make_unique<TkaskVrKeyWord>();
  // 5.
  RunFirstUse();
  // 6.
  AppIni = std::make_unique<TIniFile32>(AppIniPath());
  RibbonFixed = AppIni->ReadBool("CONFIG", "RIBBON-FIXE", false);
  NoFreeMemory = AppIni->ReadBool("Config", "nofreememory", false);
  SetAppIni(AppIni.get());
  // 7.
  TopicProperties.reset();
  KeywordIni.reset();
  ImageSizes = std::make_unique<TImageInfo>();
  RunTopics = std::make_unique<std::vector<TRecordTopic>>();
  RunTitles = std::make_unique<TFastStringList>();
  LinkedProjectFolders = std::make_unique<TFastStringList>();
  HandledPictures = std::make_unique<TFastStringList>();
  ModifiedTopics = std::make_unique<TFastStringList>();
  RunSelection = std::make_unique<TFastStringList>();
  ScreenStyleSheets = std::make_unique<TStringList>();
  PrintStyleSheets = std::make_unique<TStringList>();
  Log = std::make_unique<TLog>();
  EditTopic = std::make_unique<TImageTopic>();
  Chapters = std::make_unique<TFastStringList>();
  // 8.
  TextLog = std::make_unique<TACFileLog>();
  TextLog->SetFileName(WorkFolder() + "log.txt");
  // The text log is deleted at each start, so it holds only this session.
  DeleteFile(TextLog->FileName());
}

TkaskVrProject::~TkaskVrProject() {
  // The owned objects go first; the properties INI, which FreeOwnedObjects leaves alone, is
  // written after them.
  FreeOwnedObjects();
  // The properties file is the one file written here; everything else was
  // saved when the project closed.
  if (TopicProperties) {
    try {
      TopicProperties->UpdateFile();
    } catch (const std::exception&) {
      // Nothing can be told any more; the file keeps its last saved state.
    }
  }
  // Unregisters only what is still this object's, so an INI or instance installed since then is
  // left in place.
  if (GetAppIni() == AppIni.get()) SetAppIni(nullptr);
  if (Instance() == this) Instance() = nullptr;
}

std::string TkaskVrProject::AppIniPath() const { return WorkFolder() + ProgramName() + ".ini"; }

void TkaskVrProject::CreateOwnedObjects() {
  // Compiled scripts left in the work folder are deleted before any owned object exists.
  DeleteCompiledScripts(WorkFolder() + "SYSTEM.VRN/SCRIPT/");
  DataArchive = std::make_unique<TkaskZIP>();
  Variables = std::make_unique<TStringList>();
  MemoryValues = std::make_unique<TFastStringList>();
  CssConditionalComments = std::make_unique<TStringList>();
  CssConditionalInclusion = std::make_unique<TStringList>();
  // Compilation keeps a pointer into MemoryValues without owning it, so it is made after
  // MemoryValues and reset before it in FreeOwnedObjects.
  Compilation = std::make_unique<TVrCompilation>(MemoryValues.get());
  PublishLanguages = std::make_unique<TStringList>();
  TocTable = std::make_unique<TStringList>();
  SourceTitles = std::make_unique<TStringList>();
  TextTable = std::make_unique<TStringList>();
  Errors = std::make_unique<TVrErrorLog>();
  InclusionCache = std::make_unique<TFastStringList>();
  PathCache = std::make_unique<TFastStringList>();
  // PathCache alone among the caches is kept sorted.
  PathCache->SetSorted(true);
  PropertyCache = std::make_unique<TValueCache>();
  HtmlPathCache = std::make_unique<TFastStringList>();
  TopicIdCache = std::make_unique<TValueCache>();
  Statuses = std::make_unique<TStatutTopics>();
  StatusColors = std::make_unique<TStringList>();
  MergeCssJs = std::make_unique<TMergeCssJs>();
}

void TkaskVrProject::FreeOwnedObjects() {
  EditTopic.reset();
  Errors.reset();
  Compilation.reset();
  if (DataArchive) {
    try {
      DataArchive->Close();
    } catch (const std::exception&) {
      // Closing without a project open writes nothing; an archive still open
      // here was saved by CloseProject already.
    }
    DataArchive.reset();
  }
  Variables.reset();
  MemoryValues.reset();
  CssConditionalComments.reset();
  CssConditionalInclusion.reset();
  PublishLanguages.reset();
  TocTable.reset();
  SourceTitles.reset();
  TextTable.reset();
  InclusionCache.reset();
  PathCache.reset();
  PropertyCache.reset();
  HtmlPathCache.reset();
  TopicIdCache.reset();
  Statuses.reset();
  StatusColors.reset();
  MergeCssJs.reset();
}

// ==================================================================== first use

void TkaskVrProject::RunFirstUse() {
  const std::string versionFile = WorkFolder() + "version.txt";
  std::string stored = FileExists(versionFile) ? Trim(ReadFileBytes(versionFile)) : std::string();
  const bool newer = IsNewProgramVersion(stored, startup_.ProgramVersion);
  // Nothing is installed when the program is not newer than version.txt and the marker script
  // exists; a missing marker alone forces installation.
  if (!newer && FileExists(WorkFolder() + kInstalledMarker)) return;

  firstUseRan_ = true;
  const std::string programIni = ProgramFolder() + ProgramName() + ".ini";
  const std::string startIni = ProgramFolder() + ProgramName() + ".ini.start";
  // Portable or pre-Vista runs use the program folder as the work folder; the other branch copies
  // the data folders into the work folder and restarts the program.
  if (startup_.Portable || !IsVistaOrLater()) {
    // The work folder is the program's folder: its start-up INI becomes the INI.
    if (!FileExists(programIni) && FileExists(startIni)) RenameFile(startIni, programIni);
    InstallWorkFolderDefaults(ProgramFolder(), WorkFolder());
  } else {
    TProjectWindow& window = ProjectWindow();
    window.ShowInfo(MsgFirstUseInit());
    ProcessPendingMessages();
    ForceFolder(WorkFolder());
    // A failed copy does not stop the installation: what could be copied is.
    auto copy = [](const std::string& from, const std::string& to) {
      try {
        return CopyFileForced(from, to);
      } catch (const std::exception&) {
        return false;
      }
    };
    // An application INI that already exists is kept.
    if (!FileExists(AppIniPath())) copy(startIni, AppIniPath());
    for (const char* folder : {"SYSTEM.VRN", "IMAGES.VRN", "MODELES.VRN", "BMP"}) {
      if (DirectoryExists(ProgramFolder() + folder)) {
        ForceFolder(WorkFolder() + folder);
        CopyFolderTree(ProgramFolder() + folder + "/", WorkFolder() + folder + "/");
      }
      // The information message is shown again after each folder, with pending messages processed,
      // while the copies run.
      window.ShowInfo(MsgFirstUseInit());
      ProcessPendingMessages();
    }
    InstallWorkFolderDefaults(ProgramFolder(), WorkFolder());
    const std::string library = ProgramName() + ".dll";
    // The library and the help-compiler programs are copied only when present beside the program.
    for (const std::string& file : {library, std::string("hcrtf.exe"), std::string("hcw.exe"), std::string("hcp.exe")})
      if (FileExists(ProgramFolder() + file)) copy(ProgramFolder() + file, WorkFolder() + file);
    // Before the restart, the window is hidden, the version file written and the project closed.
    window.HideMainWindow();
    SaveTextFile(versionFile, stored);
    CloseProject();
    window.RestartProgram(ProgramFolder() + ProgramName());
  }
  SaveTextFile(versionFile, stored);
  DeleteFile(ProgramFolder() + "newinstall.txt");
}

// ==================================================================== caches

void TkaskVrProject::ClearProjectCaches() {
  // Clears the project-wide caches, from picture sizes to the publication's topic cache; PathCache
  // and TopicIdCache are left to ClearTopicCaches.
  FirstLanguageCache.clear();
  if (ImageSizes) ImageSizes->Clear();
  ClearTitleCache();
  if (EditTopic) EditTopic->Reset();
  ProjectPublication().ClearPublishedTopicCache();
  if (Errors) Errors->Clear();
  if (InclusionCache) InclusionCache->Clear();
  if (HtmlPathCache) HtmlPathCache->Clear();
  ClearTopicPageNames();
  ClearOutputImageNames();
  ClearTextCache();
  PictureCache().Clear();
  if (PropertyCache) PropertyCache->Clear();
  if (HandledPictures) HandledPictures->Clear();
  ResetTitleCache();
}

void TkaskVrProject::ClearTopicCaches() {
  // PropertyCache is cleared by both this method and ClearProjectCaches.
  if (PropertyCache) PropertyCache->Clear();
  if (PathCache) PathCache->Clear();
  if (TopicIdCache) TopicIdCache->Clear();
}

std::string TkaskVrProject::GetProjectName() const {
  if (ProjectFile.empty()) return std::string();
  // Example: a ProjectFile of "C:/doc/Guide.vrp" gives "GUIDE", and no project file gives "".
  return AnsiUpperCase(ChangeFileExt(ExtractFileName(ProjectFile), ""));
}

TOutline& TkaskVrProject::Tree() const { return TopicTree != nullptr ? *TopicTree : TopicStore().IndexRubrique; }

TOutline& TkaskVrProject::Records() const { return RecordIndex != nullptr ? *RecordIndex : TopicStore().tslindex; }
