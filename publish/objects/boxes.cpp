// Boxes: a styled block, a collapsible section under a clickable header, or a
// one-cell table with a background and a border.
#include <QImageReader>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/page_injection.h"
#include "publish/objects/object_files.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/image_export.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/toolbox/image_routines.h"
#include "topic/display/object_images.h"
#include "topic/markup/topic_context.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/html_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/display/object_params.h"

namespace {

// The marker of an open table box on the closing stack.
const char kTableMarker[] = "vr-table";
// The marker of an open WinHelp box.
const char kRtfMarker[] = "vr-rtf";

// The section's sign picture, beside the pages: the expand script changes
// the src to the bare name, so the first src must be the same.
std::string SignPicture(const std::string& name) {
  // The size comes from the image header. An unreadable or missing file leaves both at 0, so no
  // width or height attributes are written.
  const std::string source = FindImageFile(name);
  int width = 0, height = 0;
  {
    QImageReader reader(QString::fromStdString(AnsiToUtf8(source)));
    const QSize size = reader.size();
    if (size.isValid()) {
      width = size.width();
      height = size.height();
    }
  }
  const std::string folder = PagesFolder();
  // Nothing is copied without a pages folder or a source file; the src still names the picture.
  if (!folder.empty() && FileExists(source)) {
    const std::string target = folder + name;
    if (!FileExists(target) || FileDatesDiffer(source, target)) {
      ForceFolder(folder);
      if (CopyFileForced(source, target)) {
        CopyFileDate(target, source);
        RecordObjectFile((PublishState().OutputHtmlHelp ? "html/" : "") + name);
      }
    } else if (PublishState().OutputHtmlHelp) {
      RecordObjectFile("html/" + name);
    }
  }
  DefaultTopicContext().AddPictureToList(source);
  std::string attributes = "src=\"" + name + "\"";
  if (width > 0 && height > 0)
    attributes += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
  return attributes;
}

// Pops the most recent opening's closing; an END with nothing open still yields "</div>".
std::string CloseBox(TCompileState& state) {
  std::string closing = "</div>";
  if (!state.BoxClosings.empty()) {
    closing = state.BoxClosings.back();
    state.BoxClosings.pop_back();
  }
  if (closing != kTableMarker) return closing;
  // A table closes its cell, row and table as three fragments, and "#" tells the caller the output
  // is in Fragments.
  state.Fragments = {"\t</td>\r\n", "</tr>\r\n", "</table>\r\n"};
  return "#";
}

// "header,header class,flags;class": a header with a clickable sign (flags
// "1" open, "0" closed) or without (flags "11", "10").
std::string OpenSection(TCompileState& state, const std::string& prefix) {
  // RenderBox calls this only when a ';' is present, so semicolon + 1 is in range.
  const std::size_t semicolon = prefix.find(';');
  const std::string cls = Trim(prefix.substr(semicolon + 1));
  const std::string head = prefix.substr(0, semicolon);
  std::vector<std::string> fields;
  std::size_t from = 0;
  // Splits the head on commas, e.g. "Notes,hd,0" gives {"Notes","hd","0"}; the resize below fills
  // in missing class and flags as empty.
  for (;;) {
    const std::size_t comma = head.find(',', from);
    fields.push_back(head.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  fields.resize(std::max<std::size_t>(fields.size(), 3));
  std::string header = EscapeHtmlSpecials(fields[0]);
  const std::string headerClass = Trim(fields[1]);
  const std::string flags = Trim(fields[2]);
  if (!headerClass.empty()) header = "<span class=\"" + EscapeHtmlAttribute(headerClass) + "\">" + header + "</span>";
  // Flags "1" and "11" are open. A flag shorter than two characters has a sign, e.g. "10" is
  // closed with no sign, and "" is closed with a sign.
  const bool open = flags == "1" || flags == "11";
  const bool withSign = flags.size() < 2;
  // The page-wide counter keeps ids unique, e.g. the third section gets section3, expand3 and
  // section3_icon.
  const std::string n = std::to_string(++PageSectionCount);
  const std::string section = "section" + n, expand = "expand" + n;
  state.PendingText.clear();
  state.Fragments.clear();
  state.Fragments.push_back("<a id=\"" + expand + "\" href=\"#\">");
  if (withSign) {
    PageOnLoadList().Add(expand, "click", "doExpand('" + section + "', '" + section + "_icon');return false;");
    // Both pictures are copied even though one is shown, so the script can swap them.
    const std::string minus = SignPicture("minus.gif"), plus = SignPicture("plus.gif");
    state.Fragments.push_back("<img " + (open ? minus : plus) + " alt=\"" + (open ? "-" : "+") + "\" id=\"" + section +
                              "_icon\" border=\"0\" />");
  } else {
    PageOnLoadList().Add(expand, "click", "doExpand2('" + section + "');return false;");
  }
  state.Fragments.push_back(" " + header);
  state.Fragments.push_back("</a>");
  // A closed section starts hidden with display:none; an open one leaves display empty.
  std::string div = "<div id=\"" + section + "\" style=\"display:" + (open ? "" : "none") + "\"";
  if (!cls.empty()) div += " class=\"" + EscapeHtmlAttribute(cls) + "\"";
  state.Fragments.push_back(div + ">");
  // Pushed so the matching END closes this div.
  state.BoxClosings.push_back("</div>");
  return "#";
}

std::string OpenTable(TCompileState& state, const TDivParams& p) {
  // The marker goes on first so CloseBox emits the table's closing fragments rather than a div.
  state.BoxClosings.push_back(kTableMarker);
  std::string out = "<table cellspacing=\"0\" cellpadding=\"0\"";
  // Widths above 100 select a two-tone border, e.g. 102 gives border 2 with a lightened and a
  // darkened border colour.
  if (p.BorderWidth > 100) {
    out += " border=\"" + std::to_string(p.BorderWidth - 100) + "\" bordercolorlight=\"#" +
           ColorToHtmlHex(LightenColor(p.BorderColor)) + "\" bordercolordark=\"#" +
           ColorToHtmlHex(DarkenColor(p.BorderColor)) + "\"";
  } else {
    out += " border=\"" + std::to_string(p.BorderWidth) + "\" bordercolor=\"#" + ColorToHtmlHex(p.BorderColor) + "\"";
  }
  out += " width=\"" + std::to_string(p.Width) + "\" bgcolor=\"#" + ColorToHtmlHex(p.BackgroundColor) + "\"";
  // A background picture is used only when its file exists; it is published and referenced by its
  // output name.
  if (!p.Image.empty() && FileExists(p.Image)) {
    int width = 0, height = 0;
    PublishImage(p.Image, width, height);
    out += " background=\"" + EscapeHtmlAttribute(PageSrc(GetOutputImageName(p.Image))) + "\"";
  }
  // Opens the single row and cell that CloseBox later closes.
  return out + ">\r\n<tr>\r\n<td>\r\n";
}

}  // namespace

// A CSS length starts with its number; anything else is no size.
bool IsCssLength(const std::string& value) {
  // E.g. "12px" and ".5em" count as lengths; "auto" and "" do not.
  const std::string t = Trim(value);
  return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.');
}

// WinHelp: a one-cell table row whose first cell holds the drawn box.
std::string OpenRtfBox(TCompileState& state, const std::string& arguments, const TDivParams& p) {
  // Empty arguments are replaced by a default box description.
  const std::string args = Trim(arguments).empty() ? std::string("500,100,16777215,,0,16777215,0") : arguments;
  if (PublishState().OutputWord || RunOutputRoot().empty()) return {};
  const std::string bitmap = GetObjectBitmapPath(args);
  ForceFolder(ExtractFilePath(bitmap));
  // A failed drawing returns nothing and pushes no marker, so no END can close it.
  if (!RenderBoxImage(bitmap, args)) return {};
  std::string name = ExtractFileName(NormalizeSeparators(bitmap));
  DefaultTopicContext().AddPictureToList(bitmap);
  AddWinHelpBitmap(AnsiUpperCase(name));
  state.BoxClosings.push_back(kRtfMarker);
  int width = Trim(arguments).empty() ? 500 : p.Width;
  // The class's width, as the drawn box takes it; one that reads as no
  // size leaves the box's own.
  if (const std::string cls = Trim(p.Class); !cls.empty()) {
    const std::string value = DefaultTopicContext().GetPropertyValue(cls, "Width");
    // Only a value that reads as a length is converted; a result of 0 or less keeps the width.
    if (const int w = IsCssLength(value) ? DefaultTopicContext().CssSizeToPixels(1024, value) : 0; w > 0) width = w;
  }
  // The cell boundary is in twips at 15 per pixel, e.g. width 500 gives \cellx7500. The trailing
  // "{" opens the group that CloseRtfBox closes.
  return "\\trowd\\trgaph70\\trleft-70\\cellx70\\cellx" + std::to_string(width * 15) + "\\pard\\widctlpar\\intbl " +
         MakeWinHelpImageHotspot(name, "") + "\\cell {";
}

std::string CloseRtfBox(TCompileState& state) {
  // Only a box this renderer opened is closed: a lone END would unbalance
  // the RTF groups.
  if (state.BoxClosings.empty() || state.BoxClosings.back() != kRtfMarker) return {};
  state.BoxClosings.pop_back();
  return "\\cell\\row}\\pard\r\n";
}

std::string RenderBox(TCompileState& state, const std::string& arguments) {
  // RTF is tested first, so a run with both outputs set takes this branch.
  if (PublishState().OutputRtf) {
    const TDivParams p = DecodeDivParams(arguments);
    if (p.End) return CloseRtfBox(state);
    state.PendingText.clear();
    return OpenRtfBox(state, arguments, p);
  }
  if (!PublishState().OutputHtml) return {};
  const TDivParams p = DecodeDivParams(arguments);
  if (p.End) return CloseBox(state);
  state.PendingText.clear();
  // A ';' in the class makes a collapsible section.
  if (p.Class.find(';') != std::string::npos) return OpenSection(state, p.Class);
  // A class, or no arguments at all, gives a plain div; otherwise the parameters describe a table
  // box.
  if (!Trim(p.Class).empty() || Trim(arguments).empty()) {
    state.BoxClosings.push_back("</div>");
    return "<div" + BuildIdClassAttributes(p.Class) + ">";
  }
  return OpenTable(state, p);
}
