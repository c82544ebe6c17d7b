// Pictures that act as buttons: a picture of two or three states side by
// side (normal, mouse over, pressed) cut into state pictures that the page's
// swap functions exchange, or a plain picture link; in WinHelp the extension
// DLL's button window or a picture hotspot.
#include <QPainter>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/page_injection.h"
#include "publish/links/link_targets.h"
#include "publish/objects/applet_class.h"
#include "publish/objects/object_files.h"
#include "publish/objects/picture_objects.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/image_export.h"
#include "publish/renderers/pictures.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/winhelp_macros.h"
#include "topic/markup/topic_context.h"
#include "topic/pictures/picture_loader.h"

namespace {

// The parsed DBT arguments. Type is kept between 0 and 4, OnMouseOver is split off from it, and
// HasZone says whether zone numbers were given.
struct TButtonArgs {
  std::string Picture, Tooltip, Class, Macro;
  int Type = 0;  // 0 to 4
  bool OnMouseOver = false;
  int FrameColour = 0, FrameWidth = 0;
  bool HasZone = false;
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// "picture^tooltipµclass,macro|type,colour,thickness,x,y,width,height".
TButtonArgs ReadButtonArgs(const std::string& arguments) {
  TButtonArgs a;
  // The picture, tooltip and class come before the first comma, so none of them can hold a comma;
  // everything after that comma holds the macro and the numbers.
  const std::size_t comma = arguments.find(',');
  std::string first = arguments.substr(0, comma);
  const std::string rest = comma == std::string::npos ? std::string() : arguments.substr(comma + 1);
  if (const std::size_t mu = first.find('\xB5'); mu != std::string::npos) {
    a.Class = Trim(first.substr(mu + 1));
    first.resize(mu);
  }
  if (const std::size_t caret = first.find('^'); caret != std::string::npos) {
    a.Tooltip = first.substr(caret + 1);
    first.resize(caret);
  }
  a.Picture = Trim(first);
  // The numbers follow the last bar, so the macro may contain bars; with no bar, the whole rest is
  // the macro and every number is 0.
  const std::size_t bar = rest.rfind('|');
  a.Macro = Trim(rest.substr(0, bar));
  const std::vector<std::string> n = SplitCodeFields(bar == std::string::npos ? std::string() : rest.substr(bar + 1));
  const auto number = [&](std::size_t i) { return i < n.size() ? StrToIntDef(n[i], 0) : 0; };
  a.Type = number(0);
  // For example, the fields 102, 3 and 2 give Type 2 with OnMouseOver, FrameColour 3 and
  // FrameWidth 2, and no zone. A type that is still out of range after subtracting 100 (such as
  // 107) becomes 0, but it keeps OnMouseOver.
  if (a.Type >= 100) {
    a.Type -= 100;
    a.OnMouseOver = true;
  }
  if (a.Type < 0 || a.Type > 4) a.Type = 0;
  a.FrameColour = number(1);
  a.FrameWidth = number(2);
  // Four or more numbers switch the zone on; any zone numbers that are missing read as 0.
  a.HasZone = n.size() > 3;
  a.X = number(3);
  a.Y = number(4);
  a.Width = number(5);
  a.Height = number(6);
  return a;
}

// Type 4 cuts three state pictures (normal, over, pressed), types 2 and 3 cut two, and types 0 and
// 1 use the picture whole.
int StatesOf(int type) { return type == 4 ? 3 : type >= 2 ? 2 : 1; }

std::string NoQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// When the image settings give no extension, or "?", state pictures use ".gif".
std::string OutputExtension() {
  const std::string ext = GetImageOutputSettings().Extension;
  return ext.empty() || ext == "?" ? std::string(".gif") : AnsiLowerCase(ext);
}

// The href of the macro, with the onclick attribute a script link needs.
std::string ButtonHref(const std::string& macro, std::string& onclick) {
  // A media file wins over a link: a macro that names one, or a bare ".wav" file, is copied and
  // its new name becomes the href. In HTML Help the copy is also recorded under "html/".
  onclick.clear();
  std::string media = GetMacroMediaFile(macro);
  if (media.empty() && AnsiLowerCase(ExtractFileExt(macro)) == ".wav") media = macro;
  if (!media.empty()) {
    const std::string name = LinkProject().CopyMediaFile(media);
    if (PublishState().OutputHtmlHelp && !name.empty()) RecordObjectFile("html/" + name);
    return name;
  }
  std::string href = GetHtmlLinkTarget(macro);
  // A "javascript:" target moves into onclick, and the href becomes "#". The 11 skipped characters
  // are the length of "javascript:", so "javascript:play()" gives onclick="play();result=false;".
  if (const std::size_t js = href.find("javascript:"); js != std::string::npos) {
    onclick = " onclick=\"" + EscapeHtmlAttribute(href.substr(js + 11)) + ";result=false;\"";
    href = "#";
  }
  return href;
}

// The state pictures, cut once per picture in the run.
bool WriteStatePictures(const std::string& picture, int first, int states, int& stateWidth, int& height) {
  // The state width is the picture width divided by the number of states, and at least 1. A
  // 91-pixel picture of type 4 gives three 30-pixel states, and its last column is dropped. File
  // names come from GetImageButtonFrameName, so the picture must already be registered through
  // RegisterImageButtonSet.
  const TOPicture loaded(picture);
  if (!loaded.Loaded()) return false;
  const QImage& image = loaded.Picture();
  stateWidth = std::max(1, image.width() / states);
  height = image.height();
  for (int i = 0; i < states; ++i) {
    std::string folder;
    const std::string name = GetImageButtonFrameName(folder, picture, i);
    (void)first;
    WriteObjectPicture(image.copy(i * stateWidth, 0, stateWidth, height), name, picture);
  }
  return true;
}

std::string ScriptButton(TCompileState& state, const TButtonArgs& a, const std::string& picture, int first,
                         int stateWidth, int height, const std::string& attributes) {
  // The page counter rises once for each button, so every button on a page has its own img id
  // (dbt0, dbt1…) and anchor id (adbt0…).
  const int n = PageButtonCount++;
  const std::string id = "dbt" + std::to_string(n), anchor = "adbt" + std::to_string(n);
  std::string folder;
  const auto src = [&](int index) { return PageSrc(GetImageButtonFrameName(folder, picture, index)); };
  const auto swap = [&](int index) { return "MM_swapImage('" + id + "','" + id + "','" + src(index) + "')"; };
  TEngineLists& lists = EngineLists();
  std::string bindings;
  const std::string restore = "(){MM_swapImgRestore()}";
  // Types 3 and 4 swap the picture while the mouse is pressed: to state 1 for type 3 and to the
  // third state (index 2) for type 4. Types 2 and 4 show state 1 on hover, and every handler goes
  // back through MM_swapImgRestore.
  if (a.Type == 3 || a.Type == 4) {
    AddOnce(lists.PageScriptFunctions, "function " + anchor + "down(){" + swap(a.Type == 4 ? 2 : 1) + "}");
    AddOnce(lists.PageScriptFunctions, "function " + anchor + "up" + restore);
    bindings += anchor + ".onmousedown=" + anchor + "down;" + anchor + ".onmouseup=" + anchor + "up;";
  }
  if (a.Type == 2 || a.Type == 4) {
    AddOnce(lists.PageScriptFunctions, "function " + anchor + "out" + restore);
    AddOnce(lists.PageScriptFunctions, "function " + anchor + "over(){" + swap(1) + "}");
    bindings += anchor + ".onmouseout=" + anchor + "out;" + anchor + ".onmouseover=" + anchor + "over;";
  }
  // The ids change with each button, but the preload calls depend only on the picture, so AddOnce
  // keeps one preload per state picture when several buttons share a picture.
  AddOnce(lists.PageLoadStatements, "var " + anchor + "=document.getElementById('" + anchor + "');" + bindings);
  AddOnce(lists.PreloadCalls, "MM_preloadImages('" + src(1) + "');");
  if (a.Type == 4) AddOnce(lists.PreloadCalls, "MM_preloadImages('" + src(2) + "');");
  std::string onclick;
  const std::string href = ButtonHref(a.Macro, onclick);
  // Two fragments, the opening anchor and the img that closes it; a button with no target still
  // gets href "#".
  state.Fragments = {"<a id=\"" + anchor + "\"" + onclick + " href=\"" + EscapeHtmlAttribute(href.empty() ? "#" : href) + "\">",
                     "<img src=\"" + EscapeHtmlAttribute(src(0)) + "\" width=\"" + std::to_string(stateWidth) +
                         "\" height=\"" + std::to_string(height) + "\" id=\"" + id + "\" " + attributes + " /></a>"};
  (void)first;
  return "#";
}

std::string AppletButton(TCompileState& state, const TButtonArgs& a, const std::string& picture, int first,
                         int states, int stateWidth, int height) {
  std::string folder;
  // Called only for the folder it fills in; the applet finds its pictures below that folder.
  GetImageButtonFrameName(folder, picture, 0);
  const std::string base = PageSrc(folder);
  std::string onclick;
  const std::string href = ButtonHref(a.Macro, onclick);
  const auto param = [](const std::string& name, const std::string& value) {
    return "<param name=\"" + name + "\" value=\"" + EscapeHtmlAttribute(value) + "\">\r\n";
  };
  // The applet counts the pictures itself: with first 5 and three states it reads dbt5 to dbt7 in
  // the output's extension, which are the files WriteStatePictures wrote.
  state.Fragments = {"\r\n<object code=btnImage.class",
                     " id=\"btnImage\"",
                     " width=\"" + std::to_string(stateWidth) + "\"",
                     " height=\"" + std::to_string(height) + "\">\r\n",
                     "<param name=\"imageFile\" value=\"dbt\">\r\n",
                     "<param name=\"firstImages\" value=" + std::to_string(first) + ">\r\n",
                     "<param name=\"lastImages\" value=" + std::to_string(first + states - 1) + ">\r\n",
                     param("fileType", OutputExtension()),
                     param("baseRep", base)};
  if (!href.empty() && href != "#") state.Fragments.push_back(param("url", href));
  // Without a zone, the clickable area is the whole state picture at 0,0.
  const int w = a.HasZone ? a.Width : stateWidth, h = a.HasZone ? a.Height : height;
  state.Fragments.push_back(param("x", std::to_string(a.HasZone ? a.X : 0)));
  state.Fragments.push_back(param("y", std::to_string(a.HasZone ? a.Y : 0)));
  state.Fragments.push_back(param("l", std::to_string(w)));
  state.Fragments.push_back(param("h", std::to_string(h)));
  state.Fragments.push_back(param("type", std::to_string(a.Type)));
  state.Fragments.push_back("</object>\r\n");
  PublishAppletClass("btnImage");
  return "#";
}

// Types 0 and 1: the picture itself, framed for type 1, as a link.
std::string PlainButton(TCompileState& state, const TButtonArgs& a, const std::string& picture,
                        const std::string& attributes) {
  std::string name = GetOutputImageName(picture);
  int width = 0, height = 0;
  // Only type 1 with a positive frame width is framed; in every other case the picture is
  // published as it is and its size is read back.
  if (a.Type == 1 && a.FrameWidth > 0) {
    const TOPicture loaded(picture);
    if (loaded.Loaded()) {
      QImage framed = loaded.Picture().convertToFormat(QImage::Format_RGB32);
      QPainter painter(&framed);
      const TColor c = DefaultTopicContext().PaletteIndexToColor(a.FrameColour);
      painter.setPen(Qt::NoPen);
      // The palette colour is split with its low byte as red, then green, then blue.
      painter.setBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      // The frame is at most half the shorter side, so the four bands cannot cross: a 40×10
      // picture with width 8 gets a 5-pixel frame and is filled completely.
      const int t = std::min(a.FrameWidth, std::min(framed.width(), framed.height()) / 2);
      painter.drawRect(0, 0, framed.width(), t);
      painter.drawRect(0, framed.height() - t, framed.width(), t);
      painter.drawRect(0, 0, t, framed.height());
      painter.drawRect(framed.width() - t, 0, t, framed.height());
      painter.end();
      // The framed copy gets its own name beside the plain one, so "img/pic.gif" becomes
      // "img/pic_cadre.gif".
      name = ChangeFileExt(name, "") + "_cadre" + ExtractFileExt(name);
      WriteObjectPicture(framed, name, picture);
      width = framed.width();
      height = framed.height();
    }
  } else {
    PublishImage(picture, width, height);
  }
  std::string extra = attributes;
  // Width and height are written only when both are known; otherwise the browser uses the
  // picture's own size.
  if (width > 0 && height > 0)
    extra = "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" " + extra;
  const std::string img = "<img src=\"" + EscapeHtmlAttribute(PageSrc(name)) + "\" " + extra + " />";
  if (a.Macro.empty()) return img;
  std::string onclick;
  const std::string href = ButtonHref(a.Macro, onclick);
  // A macro that gives no usable href and no script leaves the picture without a link.
  if (href.empty() || href == "#") {
    if (onclick.empty()) return img;
  }
  state.Fragments = {"<a" + onclick + " href=\"" + EscapeHtmlAttribute(href) + "\">", img, "</a>"};
  return "#";
}

std::string WinHelpButton(const TButtonArgs& a, const std::string& picture) {
  const TPublishState& s = PublishState();
  // Word has no hotspot: the picture is embedded.
  if (s.OutputWord) return RtfPngPicture(picture);
  // WinHelp and its DLL read bitmaps.
  const std::string path = WinHelpBitmapOf(picture);
  std::string bitmap = path;
  RegisterWinHelpBitmap(bitmap);
  // Without the extension DLL a button is only a hotspot that runs the macro: no states, frame or
  // tooltip.
  if (!s.UseExtensionDll) return MakeWinHelpImageHotspot(bitmap, a.Macro);
  AddWinHelpBaggage(AnsiLowerCase(path));
  AddBaggageBitmapName(AnsiUpperCase(ExtractFileName(NormalizeSeparators(path))));
  std::string macro = a.Macro;
  NormalizeWinHelpMacro(macro);
  std::string name = ExtractFileName(NormalizeSeparators(path));
  if (!a.Tooltip.empty()) name += "^" + a.Tooltip;
  // The DLL receives the type and colour packed into numbers. Type 2 with mouse-over and two
  // states gives 2×256+2+100 = 614, and colour 3 with width 2 gives 3×256+2 = 770.
  std::string text = EncodeWinHelpArgument(name) + " " +
                     std::to_string(StatesOf(a.Type) * 256 + a.Type + (a.OnMouseOver ? 100 : 0)) + " " +
                     std::to_string(a.FrameColour * 256 + a.FrameWidth) + " " + MakeKeywordToken(macro);
  // The DLL takes the zone as its edges, so x 10, y 5, width 20, height 8 becomes "10 5 30 13".
  if (a.HasZone)
    text += " " + std::to_string(a.X) + " " + std::to_string(a.Y) + " " + std::to_string(a.X + a.Width) + " " +
            std::to_string(a.Y + a.Height);
  return DllWindow(TDllWindowSide::Centre, "DBTHLP", text);
}

}  // namespace

// Entries read "path|first", keyed on the lower-case path with normalised separators. A picture
// met again returns true with its first number. A new picture takes the current StateCounter and
// returns false, and the caller must then move the counter on by its number of states.
bool RegisterImageButtonSet(const std::string& picture, int& first) {
  TEngineLists& lists = EngineLists();
  const std::string key = AnsiLowerCase(NormalizeSeparators(picture)) + "|";
  for (const std::string& entry : lists.ImageButtons)
    if (entry.compare(0, key.size(), key) == 0) {
      // An entry whose number cannot be read falls back to 1.
      first = StrToIntDef(entry.substr(key.size()), 1);
      return true;
    }
  first = lists.StateCounter;
  lists.ImageButtons.push_back(key + std::to_string(first));
  return false;
}

// Finds the same "path|first" entry as RegisterImageButtonSet (1 when absent) and names state i as
// dbt<first+i>: first 5, state 2 gives "dbt7.gif" under "html/" in HTML Help, or under the image
// folder otherwise, in lower case.
std::string GetImageButtonFrameName(std::string& folder, const std::string& picture, int state) {
  int first = 1;
  TEngineLists& lists = EngineLists();
  const std::string key = AnsiLowerCase(NormalizeSeparators(picture)) + "|";
  for (const std::string& entry : lists.ImageButtons)
    if (entry.compare(0, key.size(), key) == 0) first = StrToIntDef(entry.substr(key.size()), 1);
  folder = PublishState().OutputHtmlHelp ? std::string("html/") : GetImageOutputSettings().Folder;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return AnsiLowerCase(folder + "dbt" + std::to_string(first + state) + OutputExtension());
}

std::string RenderImageButton(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  // Only HTML and RTF outputs have buttons; any other output gets nothing.
  if (!s.OutputHtml && !s.OutputRtf) return {};
  const TButtonArgs a = ReadButtonArgs(arguments);
  std::string picture = a.Picture;
  // The object image check may change the picture path, which is why it receives a copy.
  if (picture.empty() || !CheckObjectImage(state, "DBT(" + arguments + ")", picture)) return {};
  state.PendingText.clear();
  if (s.OutputRtf) return WinHelpButton(a, picture);
  const std::string tip = EscapeHtmlAttribute(NoQuotes(a.Tooltip));
  std::string attributes = "alt=\"" + tip + "\" title=\"" + tip + "\"";
  if (!a.Class.empty()) attributes += " class=\"" + EscapeHtmlAttribute(a.Class) + "\"";
  // Without full rendering, and for types 0 and 1, the button is a plain linked picture.
  if (!s.MaxRendering || a.Type < 2) return PlainButton(state, a, picture, attributes);
  const int states = StatesOf(a.Type);
  int first = 1;
  // The counter advances only for a picture that is new in the run, so buttons that share a
  // picture share its state files.
  if (!RegisterImageButtonSet(picture, first)) EngineLists().StateCounter += states;
  int stateWidth = 0, height = 0;
  if (!WriteStatePictures(picture, first, states, stateWidth, height)) return {};
  // The applet is used only for web output without JavaScript, when applets are allowed and the
  // btnImage class is installed; in every other case the page script swaps the pictures.
  const bool applet = !s.OutputHtmlHelp && !s.JavaScript && !EngineLists().NoApplet && AppletClassInstalled("btnImage");
  if (applet) return AppletButton(state, a, picture, first, states, stateWidth, height);
  return ScriptButton(state, a, picture, first, stateWidth, height, attributes);
}
