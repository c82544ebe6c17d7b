// Built-ins over pictures, paths and files. Every file or folder name goes
// through the file gate (script_files.h): scripts reach the project, the work
// folder and the publication root, nothing else.
#include "project/object/vr_project.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"
#include "services/toolbox/checksums.h"
#include "services/toolbox/output_styles.h"

using namespace scriptlib;

namespace {

// A path argument through the file gate.
std::string PathArgument(TNativeCall& c, int i) { return ScriptFilePath(c, Text(c, i)); }

// A picture's caption or long description for the current language.
using TImageText = std::string (TkaskVrProject::*)(const std::string&);
using TSetImageText = void (TkaskVrProject::*)(const std::string&, const std::string&);

TVariant ReadImageText(TNativeCall& c, TImageText read) {
  TkaskVrProject* project = VrProject();
  return TVariant::Str(project != nullptr ? (project->*read)(Text(c, 0)) : std::string());
}

TVariant WriteImageText(TNativeCall& c, TSetImageText write) {
  TkaskVrProject* project = VrProject();
  if (project != nullptr && ScriptSideEffects) (project->*write)(Text(c, 0), Text(c, 1));
  return Nothing();
}

TVariant SearchFile(TNativeCall& c) {
  const std::string folder = PathArgument(c, 0);
  TStringList found;
  // An empty path means the file gate refused the folder; a refused or missing folder gives no
  // hits and is not an error.
  if (!folder.empty() && DirectoryExists(folder))
    SearchFilesInTree(IncludeTrailingPathDelimiter(folder), Text(c, 1), found);
  // Argument 2 is an optional script string list; without one, only the first hit is returned.
  TStringList* list = ScriptStringList(c.Arg(2));
  if (list == nullptr) return TVariant::Str(found.Count() > 0 ? found[0] : std::string());
  // The hits are appended to whatever the list already holds, so the returned first item can be an
  // entry that was there before the call and not a new hit.
  list->AddStrings(found);
  return TVariant::Str(list->Count() > 0 ? (*list)[0] : std::string());
}

}  // namespace

void RegisterFileFunctions() {
  // ---- pictures
  RegisterFunction("GetWebImage", [](TNativeCall& c) { return TVariant::Str(GetOutputImageName(Text(c, 0))); }, {V});
  RegisterFunction(
      "Get_src_LH_WebImage", [](TNativeCall& c) { return TVariant::Str(GetImageSrcAttributes(Text(c, 0))); }, {V});
  // Both getters go through ReadImageText; the member pointer alone chooses between caption and
  // long description.
  RegisterFunction("GetLegendeImg", [](TNativeCall& c) { return ReadImageText(c, &TkaskVrProject::GetImageAlt); }, {V});
  // Both setters write only while ScriptSideEffects is set and a project is open; otherwise the
  // call returns nothing and changes nothing.
  RegisterFunction(
      "setLegendeImg", [](TNativeCall& c) { return WriteImageText(c, &TkaskVrProject::SetImageAlt); }, {V, V});
  RegisterFunction(
      "GetDescriptionImg", [](TNativeCall& c) { return ReadImageText(c, &TkaskVrProject::GetImageLongDesc); }, {V});
  RegisterFunction(
      "setDescriptionImg", [](TNativeCall& c) { return WriteImageText(c, &TkaskVrProject::SetImageLongDesc); },
      {V, V});
  RegisterFunction(
      "ForceTypeImg",
      [](TNativeCall& c) {
        // Only png, gif and jpg are accepted, in any case; any other type is silently ignored.
        const std::string type = AnsiLowerCase(Text(c, 1));
        if (type == "png" || type == "gif" || type == "jpg")
          ForcedPictureTypes().SetValues(AnsiLowerCase(ExtractFileName(Text(c, 0))), "." + type);
        return Nothing();
      },
      {V, V});
  RegisterFunction(
      "PathImages",
      [](TNativeCall&) {
        const std::string root = PublicationRoot();
        // With no publication root this returns an empty string rather than a bare "IMAGES.VRN/".
        return TVariant::Str(root.empty() ? std::string() : IncludeTrailingPathDelimiter(root) + "IMAGES.VRN/");
      },
      {psNone});

  // ---- paths
  RegisterFunction("PathProjet", [](TNativeCall&) { return TVariant::Str(PublicationRoot()); }, {psNone});
  RegisterFunction("Path", [](TNativeCall&) { return TVariant::Str(WorkFolder()); }, {psNone});
  // Works on the text only and touches no file, so it does not pass through the file gate.
  RegisterFunction(
      "ChangeFileExt", [](TNativeCall& c) { return TVariant::Str(ChangeFileExt(Text(c, 0), Text(c, 1))); }, {V, V});

  // ---- files
  RegisterFunction(
      "StringToFile",
      [](TNativeCall& c) {
        const std::string path = PathArgument(c, 0);
        // A path refused by the gate writes nothing and raises no error.
        if (!path.empty()) SaveTextFile(path, Text(c, 1));
        // Runs whether or not anything was written.
        ForgetScriptFiles();
        return Nothing();
      },
      {V, V});
  RegisterFunction(
      "StringToUTF8File",
      [](TNativeCall& c) {
        // The text comes first and the path second here, the reverse of StringToFile.
        const std::string path = PathArgument(c, 1);
        if (path.empty()) Fail(c, "nom de fichier vide");
        try {
          // The folder is created before the write; any library exception becomes a script failure
          // carrying its message.
          ForceFolder(ExtractFilePath(path));
          WriteFileAtomic(path, AnsiToUtf8(Text(c, 0)));
          ForgetScriptFiles();
        } catch (const Exception& e) {
          Fail(c, e.what());
        }
        return Nothing();
      },
      {V, V});
  RegisterFunction(
      "StringFromFile",
      [](TNativeCall& c) {
        const std::string path = PathArgument(c, 0);
        // A refused path reads as an empty string, the same as an empty file.
        return TVariant::Str(path.empty() ? std::string() : ReadTextFile(path));
      },
      {V});
  RegisterFunction(
      "FileExists",
      [](TNativeCall& c) {
        const std::string path = PathArgument(c, 0);
        return TVariant::Bool(!path.empty() && FileExists(path));
      },
      {V});
  RegisterFunction(
      "Copyfile",
      [](TNativeCall& c) {
        const std::string source = PathArgument(c, 0), target = PathArgument(c, 1);
        // Both paths go through the gate; a refused path or a missing source copies nothing and
        // raises no error.
        if (!source.empty() && !target.empty() && FileExists(source)) CopyFileForced(source, target);
        ForgetScriptFiles();
        return Nothing();
      },
      {V, V});
  RegisterFunction("SearchFile", SearchFile, {V, V, V});
  RegisterFunction(
      "CrcFile",
      [](TNativeCall& c) {
        const std::string path = PathArgument(c, 0);
        // A refused path gives "0".
        const std::uint32_t crc = path.empty() ? 0 : FileCrc32(path);
        // The CRC is shown as a signed number, so 0xFFFFFFFF reads as "-1".
        return TVariant::Str(IntToStr(static_cast<std::int32_t>(crc)));
      },
      {V});
}
