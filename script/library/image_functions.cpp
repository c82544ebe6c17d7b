// Project and picture built-ins of scripts: thumbnails and numbered-bullet
// pictures, picture captions, file dates, resampling, colour names, reads of
// the project's style sheet and of the open project.
#include "platform/vcl/canvas.h"
#include "project/object/compile_log.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/engine/topic_scanner.h"
#include "script/engine/script_objects.h"
#include "script/library/graphics_objects.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/projects/project_routines.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/image_routines.h"
#include "styles/model/html_css.h"

using namespace scriptlib;

namespace {

// A picture name: one with a folder part through the file gate, a bare one
// where the project's pictures are looked for.
std::string PictureName(TNativeCall& c, const std::string& name) {
  // An empty name gives an empty path before any lookup, and both branches return whatever the
  // gate or the picture search yields, which may be empty or name a missing file.
  if (name.empty()) return {};
  return HasFolderPart(name) ? ScriptFilePath(c, name) : FindImageFile(name);
}

// A file of the date built-ins: a bare name in the publication root's
// pictures, then (as any missing file) by its file name in the work folder's.
std::string DatedFile(TNativeCall& c, const std::string& name) {
  if (name.empty()) return {};
  // A name with a folder part goes through the file gate; a bare one is looked for under the
  // publication root's "IMAGES.VRN/".
  std::string path = HasFolderPart(name)
                         ? ScriptFilePath(c, name)
                         : IncludeTrailingPathDelimiter(PublicationRoot()) + "IMAGES.VRN/" + name;
  // The fallback uses only the name's file part, so "sub/a.png" is also looked for as the work
  // folder's "IMAGES.VRN/a.png".
  if (!FileExists(path)) path = IncludeTrailingPathDelimiter(WorkFolder()) + "IMAGES.VRN/" + ExtractFileName(name);
  // An empty result tells both date built-ins to do nothing.
  return FileExists(path) ? path : std::string();
}

// Arguments: 0 is the picture, 1 an optional overlay, 2 the percentage, and 3 and 4 go straight to
// MakeThumbnail. Arguments 5 to 8 receive the source width and height and then the thumbnail's
// width and height. The result is the thumbnail's file name without its folder.
TVariant ThumbnailImage(TNativeCall& c) {
  const std::string picture = PictureName(c, Text(c, 0));
  if (picture.empty() || !FileExists(picture)) return TVariant::Str("");
  std::string overlay = PictureName(c, Text(c, 1));
  // An overlay that cannot be found is dropped, so the thumbnail is still made without it instead
  // of failing.
  if (!overlay.empty() && !FileExists(overlay)) overlay.clear();
  const int percent = c.Arg(2).ToInt();
  TThumbnail made;
  try {
    // The fourth argument of MakeThumbnail is always false here.
    made = MakeThumbnail(picture, overlay, percent, false, c.Arg(3).ToInt(), c.Arg(4).ToInt());
  } catch (const EImageError&) {
    // An unreadable picture: its name, sizes 0.
    made.FileName = ExtractFilePath(picture) + "thumbnail-" + IntToStr(percent) + "-" +
                    ChangeFileExt(ExtractFileName(picture), ".bmp");
  } catch (const EStreamError&) {
    // A stream error gives an empty name, and the output arguments are left as they were.
    return TVariant::Str("");
  }
  c.Arg(5) = TVariant::Int(made.SourceWidth);
  c.Arg(6) = TVariant::Int(made.SourceHeight);
  c.Arg(7) = TVariant::Int(made.Width);
  c.Arg(8) = TVariant::Int(made.Height);
  return TVariant::Str(ExtractFileName(made.FileName));
}

TVariant DrawPuceImage(TNativeCall& c) {
  const std::string picture = PictureName(c, Text(c, 0));
  if (picture.empty()) return TVariant::Str("");
  // The picture's own file name is the fallback, so a missing picture or a failed callout copy
  // still yields a name.
  std::string result = ExtractFileName(picture);
  if (FileExists(picture)) {
    try {
      // The copy's name replaces the picture's only when MakeCalloutImage returns a non-empty
      // path. Image and stream errors keep the fallback.
      const std::string copy = MakeCalloutImage(picture);
      if (!copy.empty()) result = ExtractFileName(copy);
    } catch (const EImageError&) {
    } catch (const EStreamError&) {
    }
  }
  return TVariant::Str(result);
}

TVariant ImageCaptions(TNativeCall& c) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return TVariant::Str("");
  // The project variable's name is the language code, "-PUCE-IMG-" and the first argument. With no
  // project, or an empty variable, the result is empty.
  const std::string value = project->GetProjectVariable(project->GetLanguageCode() + "-PUCE-IMG-" + Text(c, 0));
  if (value.empty()) return TVariant::Str("");
  std::string result;
  std::size_t start = 0;
  // The value is split on character 5, and each piece gives one CR LF line. "10,20,Top\x05
  // 5,6,Left" gives "Top\r\nLeft\r\n". A piece with fewer than two commas becomes an empty line,
  // and a trailing separator adds a final empty line. The loop ends once start passes the end of
  // the value.
  while (start <= value.size()) {
    std::size_t end = value.find('\x05', start);
    if (end == std::string::npos) end = value.size();
    std::string line = value.substr(start, end - start);
    // Two coordinates, then the caption.
    for (int k = 0; k < 2; ++k) {
      const std::size_t comma = line.find(',');
      line = comma == std::string::npos ? std::string() : line.substr(comma + 1);
    }
    result += line + "\r\n";
    start = end + 1;
  }
  return TVariant::Str(result);
}

// The colour names of the class library, system colours included.
TVariant ColourToIdent(TNativeCall& c) {
  TColor colour = c.Arg(0).ToInt();
  // Scripts number system colours with the highest bit only.
  if (colour < 0) colour = clSystemColor | static_cast<TColor>(static_cast<std::uint32_t>(colour) & 0xFFu);
  const std::string name = ColorToString(colour);
  // A name that does not start with "cl" (a colour with no identifier) returns false and leaves
  // argument 1 unchanged.
  if (name.size() < 3 || name.compare(0, 2, "cl") != 0) return TVariant::Bool(false);
  c.Arg(1) = TVariant::Str(name);
  return TVariant::Bool(true);
}

TVariant Resample(TNativeCall& c) {
  const TBitmap& source = *ValueToObject<TBitmap>(c.Arg(0));
  TBitmap& target = *ValueToObject<TBitmap>(c.Arg(1));
  try {
    StretchBitmapInto(source, target);
  } catch (const Exception& e) {
    // Errors raised by the resampling become script failures carrying the exception's message.
    Fail(c, e.what());
  }
  return Nothing();
}

}  // namespace

void RegisterImageFunctions() {
  RebindNative("ThumbnailImage", ThumbnailImage);
  RebindNative("DrawPuceImage", DrawPuceImage);
  RebindNative("getImageLegende", ImageCaptions);
  RebindNative("COLORTOIDENT", ColourToIdent);
  // Accepted so that scripts can call it, but it does nothing and returns nothing.
  RebindNative("GETCOLORVALUES", [](TNativeCall&) { return Nothing(); });
  RebindNative("RESAMPLE", Resample);
  RebindNative("IsDateFileSame", [](TNativeCall& c) {
    const std::string a = DatedFile(c, Text(c, 0)), b = DatedFile(c, Text(c, 1));
    if (a.empty() || b.empty()) return TVariant::Bool(false);
    TDateTime da = 0, db = 0;
    // FileAge gives days, so multiplying by 86400 and rounding compares the two dates to the
    // nearest second. Times of 10.4 s and 10.6 s round to 10 and 11 and count as different. If
    // either date cannot be read, the result is false.
    return TVariant::Bool(FileAge(a, da) && FileAge(b, db) && std::llround(da * 86400.0) == std::llround(db * 86400.0));
  });
  RebindNative("SetDateFileToFile", [](TNativeCall& c) {
    const std::string source = DatedFile(c, Text(c, 0)), target = DatedFile(c, Text(c, 1));
    if (!source.empty() && !target.empty()) {
      try {
        // The target receives the source's date. The call is skipped when either file cannot be
        // found.
        CopyFileDate(target, source);
      } catch (const Exception& e) {
        Fail(c, e.what());
      }
    }
    return TVariant::Bool(false);
  });
  RebindNative("CSSVALUE", [](TNativeCall& c) {
    return TVariant::Str(GlobalStyleSheet().GetPropertyValue(Text(c, 0), Text(c, 1)));
  });
  RebindNative("CSSSTYLE", [](TNativeCall& c) { return TVariant::Str(GlobalStyleSheet().GetRuleDeclarations(Text(c, 0))); });
  RebindNative("GetProjet", [](TNativeCall&) {
    const TkaskVrProject* project = VrProject();
    return TVariant::Str(project != nullptr ? project->GetProjectName() : std::string());
  });
  RebindNative("GetChamp", [](TNativeCall& c) { return TVariant::Str(SubstituteFields(Text(c, 0))); });
  RebindNative("GetPathProjet", [](TNativeCall&) {
    const TkaskVrProject* project = VrProject();
    if (project == nullptr) return TVariant::Str("");
    // ExtractFilePath keeps the trailing delimiter, so the folder ends with a separator.
    return TVariant::Str(ExtractFilePath(GetProjectFilePath(project->GetProjectName())));
  });
  RebindNative("Lang", [](TNativeCall&) {
    TkaskVrProject* project = VrProject();
    return TVariant::Str(project != nullptr ? project->GetLanguageCode() : std::string());
  });
  // True when the fixed-zone flag is off.
  RebindNative("IsScroll", [](TNativeCall&) { return TVariant::Bool(!FixedZoneFlag); });
  RebindNative("AddBitmapFile", [](TNativeCall& c) {
    const std::string name = Text(c, 0);
    // A bare name is registered as it stands, and only a name with a folder part is resolved
    // through the file gate.
    if (!name.empty()) RegisterPublishedPicture(HasFolderPart(name) ? ScriptFilePath(c, name) : name);
    return Nothing();
  });
  RebindNative("AddFile", [](TNativeCall& c) {
    const std::string name = Text(c, 0);
    // A name that climbs out of the output is refused as any other path.
    if (name.empty() || !PublishState().OutputHtmlHelp) return Nothing();
    if (name.find("..") != std::string::npos) Fail(c, "accès refusé hors du projet : " + name);
    TStringList& files = HtmlHelpProjectFiles();
    // Entries carry the "html\" prefix and are added only when the list does not already hold one
    // equal to them.
    const std::string entry = "html\\" + name;
    if (files.IndexOf(entry) < 0) files.Add(entry);
    return Nothing();
  });
  RebindNative("SourceToText", [](TNativeCall& c) { return TVariant::Str(MarkupToPlainText(Text(c, 0))); });
  RebindNative("Debug", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    // Either the compile state's or the project's debug flag enables logging, but a line is
    // written only when the project has a log.
    const bool debugging = ActiveCompileState().DebugMode || (project != nullptr && project->DebugMode);
    if (debugging && project != nullptr && project->Log) project->Log->AddScriptInfo(Text(c, 0));
    return Nothing();
  });
  // No source editor is reachable from a publication here: nothing selected.
  RebindNative("SelText", [](TNativeCall&) { return TVariant::Str(""); });
}
