/*
 * Draws object pictures and writes them into each output, drawing a picture again only when it has
 * to. DrawObjectPicture checks a map, shared by the whole process, from each file path to the key
 * it was last drawn for. It repaints only when the file is missing or was drawn for another key.
 * The web and RTF functions choose the file, call DrawObjectPicture, and on success clear the
 * pending text and build the markup. ObjectPictureSrc turns the full path into the src a page
 * uses. ImagePlacementAttributes picks align and hspace, or a matching style, by doctype.
 */
#include "publish/objects/drawn_pictures.h"

#include <algorithm>
#include <map>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/page_injection.h"
#include "publish/links/link_targets.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/pictures.h"
#include "services/files/file_routines.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_routines.h"
#include "topic/markup/topic_context.h"

namespace {

// What each picture file was last drawn for, across runs.
std::map<std::string, std::string>& DrawnFor() {
  // A function-local static, so the record lasts for the whole process and carries from one run to
  // the next; only DrawObjectPicture erases or replaces its entries.
  static std::map<std::string, std::string> drawn;
  return drawn;
}

void NoteUndrawn(const TCompileState& state, const std::string& key) {
  if (RendererDebugMode(state)) DefaultTopicContext().AddTopicError(MsgPictureUnreadable() + key);
}

}  // namespace

bool DrawObjectPicture(const std::string& file, const std::string& key, bool drawnInRun,
                       const TObjectPainter& paint) {
  // When this run has already given the file to the same object, nothing is painted again; the
  // result only says whether the file is there.
  if (drawnInRun) return FileExists(file);
  const auto it = DrawnFor().find(file);
  // A file from an earlier run is reused only for the same key: if number 3 was drawn for GLY(a)
  // and is now asked for GLY(b), the code falls through and paints again.
  if (it != DrawnFor().end() && it->second == key && FileExists(file)) return true;
  // The record is erased before painting so that a failed paint leaves no stale entry; the key
  // goes back only after the painter succeeds and the file really exists.
  DrawnFor().erase(file);
  // The painters write a name once while a project is open: this one must be
  // written again.
  ForgetSavedOnce(file);
  DeleteFile(file);
  ForceFolder(ExtractFilePath(file));
  if (!paint(file) || !FileExists(file)) return false;
  DrawnFor()[file] = key;
  return true;
}

std::string ObjectPictureSrc(const std::string& file) {
  const std::string root = RunOutputRoot();
  // With root "C:/out/" and web output, pages is "C:/out/HTML/", so "C:/out/HTML/img/o3.png" gives
  // "img/o3.png" (the prefix test ignores case); with no root, or a file outside that folder, only
  // the file name is kept.
  const std::string pages = root + (PublishState().OutputHtmlHelp ? "HTMLHELP/html/" : "HTML/");
  if (!root.empty() && file.size() > pages.size() && SameText(file.substr(0, pages.size()), pages))
    return file.substr(pages.size());
  return ExtractFileName(file);
}

std::string WebObjectPicture(TCompileState& state, const std::string& key, const TObjectPainter& paint,
                             const std::string& target, const std::string& attributes) {
  bool existed = false;
  const std::string file = GetObjectImageName(key, existed);
  if (!DrawObjectPicture(file, key, existed, paint)) {
    NoteUndrawn(state, key);
    return {};
  }
  state.PendingText.clear();
  AddImageLinkPieces(state, "src=\"" + EscapeHtmlAttribute(ObjectPictureSrc(file)) + "\"", target, attributes);
  // The markup goes into the state through AddImageLinkPieces; "#" is only the non-empty result
  // the caller expects on success.
  return "#";
}

std::string RtfObjectPicture(TCompileState& state, const std::string& key, const TObjectPainter& paint,
                             const std::string& macro) {
  const auto& list = EngineLists().ObjectPictures;
  // RTF has no flag from the name lookup, so the object counts as drawn in this run when its key
  // is already in the run's object-picture list.
  const bool existed = std::find(list.begin(), list.end(), key) != list.end();
  const std::string bitmap = GetObjectBitmapPath(key);
  if (!DrawObjectPicture(bitmap, key, existed, paint)) {
    NoteUndrawn(state, key);
    return {};
  }
  state.PendingText.clear();
  if (PublishState().OutputWord) return RtfPngPicture(bitmap);
  std::string name = bitmap;
  RegisterWinHelpBitmap(name);
  // An empty macro becomes ";" so that the hotspot always receives a macro.
  return MakeWinHelpImageHotspot(bitmap, macro.empty() ? std::string(";") : macro);
}

std::string ImagePlacementAttributes(const std::string& align, int hspace) {
  const std::string& doctype = PageDocType.empty() ? DefaultDocType : PageDocType;
  // Only a doctype that contains "Transitional" or "Frameset" keeps the old attributes: align
  // "middle" with hspace 4 gives align="middle" hspace="4", and in the other doctypes it gives
  // style="vertical-align:middle;margin:0 4px".
  if (doctype.find("Transitional") != std::string::npos || doctype.find("Frameset") != std::string::npos)
    return "align=\"" + align + "\"" + (hspace > 0 ? " hspace=\"" + IntToStr(hspace) + "\"" : std::string());
  // Neither the strict doctype nor HTML 5 has these attributes.
  std::string style = "vertical-align:" + std::string(align == "top" ? "top" : align == "middle" ? "middle" : "bottom");
  if (hspace > 0) style += ";margin:0 " + IntToStr(hspace) + "px";
  return "style=\"" + style + "\"";
}
