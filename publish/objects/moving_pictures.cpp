// Special texts (SCR), banners (BAN) and animations (ANI): applets where
// their class files can be copied, an HTML Help marquee, animated GIF
// pictures, numbered frames stepped by the page's animation script, the
// extension DLL's windows in WinHelp, or still pictures drawn by the
// painters of the topic display.
#include <gif_lib.h>

#include <QPainter>

#include "mainwindow/palette/palette.h"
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
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_images.h"
#include "topic/display/object_params.h"
#include "topic/markup/topic_context.h"
#include "topic/pictures/picture_loader.h"

namespace {

std::string NoQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// The search starts again after the inserted text, so a replacement that contains what it replaces
// ("a" to "aa") cannot loop.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Applets need web HTML (not HTML Help), full rendering, and no run flag that forbids applets.
bool AppletsAllowed() {
  const TPublishState& s = PublishState();
  return s.OutputHtml && !s.OutputHtmlHelp && s.MaxRendering && !EngineLists().NoApplet;
}

std::string Hex(TColor colour) { return ColorToHtmlHex(colour); }

// The page-relative src of a full output path.
std::string SrcOfOutputPath(const std::string& path) {
  // A path under the object output folder loses that prefix before PageSrc makes it page-relative;
  // any other path goes to PageSrc whole.
  const std::string folder = ObjectOutputFolder();
  std::string relative = path;
  if (!folder.empty() && relative.rfind(folder, 0) == 0) relative.erase(0, folder.size());
  return PageSrc(relative);
}

// A drawn object as a picture of the page, inside the link when one is given.
template <typename Paint>
std::string DrawnPicture(TCompileState& state, const std::string& arguments, const std::string& target,
                         const std::string& alt, Paint paint) {
  bool existed = false;
  // The name lookup says whether this run has already drawn the object. Only a new name is
  // painted, and only when the run has an output root; an existing file is shown as it is.
  const std::string file = GetObjectImageName(arguments, existed);
  if (!existed && !RunOutputRoot().empty()) {
    ForceFolder(ExtractFilePath(file));
    // A failed paint gives an empty result, and no markup is added.
    if (!paint(file)) return {};
  }
  const std::string shown = EscapeHtmlAttribute(NoQuotes(alt));
  AddImageLinkPieces(state, "src=\"" + EscapeHtmlAttribute(SrcOfOutputPath(file)) + "\"", target,
                     "alt=\"" + shown + "\" title=\"" + shown + "\"");
  return "#";
}

// The drawn object on the RTF object bitmap: embedded in Word RTF, a
// picture hotspot in WinHelp.
template <typename Paint>
std::string DrawnRtfPicture(const std::string& arguments, const std::string& macro, Paint paint) {
  // Without an output root, RTF gets nothing. With one, the bitmap is painted again on every call.
  if (RunOutputRoot().empty()) return {};
  const std::string bitmap = GetObjectBitmapPath(arguments);
  ForceFolder(ExtractFilePath(bitmap));
  if (!paint(bitmap)) return {};
  if (PublishState().OutputWord) return RtfPngPicture(bitmap);
  std::string name = bitmap;
  RegisterWinHelpBitmap(name);
  return MakeWinHelpImageHotspot(name, macro);
}

// A missing field reads as an empty string.
std::string FieldAt(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

// The text of a special text or banner as the page shows it.
std::string ShownText(const std::string& text) {
  // Steps in order: INI parameters are resolved, the text is cut at '<', the \xA7 character
  // becomes a comma and "&&" becomes "&", fields are substituted, and '~' becomes a space. "Hi\xA7
  // all~now<pic.bmp" therefore shows as "Hi, all now".
  std::string t = ResolveIniParameter(text);
  t = t.substr(0, t.find('<'));
  t = ReplaceAll(ReplaceAll(t, "\xA7", ","), "&&", "&");
  t = DefaultTopicContext().SubstituteFields(t);
  return ReplaceAll(t, "~", " ");
}

}  // namespace

std::string ResolveIniParameter(const std::string& text) {
  // "INI.Setup.Titlex.Help" reads the key "Title" of section "Setup", and falls back to "Help"
  // when the value is empty. The last character of the key field is always dropped, and the
  // default keeps any dots after the second one.
  if (text.rfind("INI.", 0) != 0) return text;
  std::string rest = text.substr(4);
  const std::size_t dot1 = rest.find('.');
  const std::string section = rest.substr(0, dot1);
  rest = dot1 == std::string::npos ? std::string() : rest.substr(dot1 + 1);
  const std::size_t dot2 = rest.find('.');
  std::string key = rest.substr(0, dot2);
  const std::string def = dot2 == std::string::npos ? std::string() : rest.substr(dot2 + 1);
  if (!key.empty()) key.pop_back();
  const std::string value = DefaultTopicContext().ReadProjectIni(section, key);
  return value.empty() ? def : value;
}

// ---------------------------------------------------------------- SCR

std::string RenderScrollText(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  const std::string args = DefaultTopicContext().SubstituteFields(arguments);
  const std::vector<std::string> f = SplitCodeFields(args);
  const std::string textField = FieldAt(f, 1);
  // Text output gets only the text: '~' becomes a line break, and the same string is both kept as
  // pending text and returned.
  if (s.OutputText) {
    std::string t = DefaultTopicContext().SubstituteFields(ResolveIniParameter(textField));
    t = t.substr(0, t.find('<'));
    // The scanner writes the pending text of a code whose result is not empty.
    state.PendingText = ReplaceAll(ReplaceAll(ReplaceAll(t, "\xA7", ","), "~", "\r\n"), "&&", "&");
    return state.PendingText;
  }
  if (!s.OutputHtml && !s.OutputRtf) return {};
  state.PendingText.clear();
  const TScrollTextParams p = DecodeScrollTextParams(args);
  // A placement of 256 or more loses 256, and one above 49 loses 50 more to give the scrolling
  // kind: 307 gives 51 and then scrolling 1.
  int placement = StrToIntDef(FieldAt(f, 6), 0);
  if (placement >= 256) placement -= 256;
  const std::string link = Trim(p.Rest);
  if (s.OutputHtml) {
    const std::string text = ShownText(textField);
    const int scrolling = placement > 49 ? placement - 50 : placement;
    std::string style = p.Bold ? "BOLD" : p.Italic ? "ITALIC" : "PLAIN";
    state.Fragments.clear();
    // Only scrolling kind 1 can use the marquee applet.
    if (AppletsAllowed() && scrolling == 1 && AppletClassInstalled("VRNMarquee")) {
      // The applet font name "TimesRoman" replaces "Times New Roman" in any case of letters; other
      // fonts pass through.
      const std::string font = SameText(p.FontName, "TIMES NEW ROMAN") ? std::string("TimesRoman") : p.FontName;
      const auto param = [](const std::string& name, const std::string& value) {
        return "<param name=\"" + name + "\" value=\"" + EscapeHtmlAttribute(value) + "\">";
      };
      state.Fragments = {"\r\n<object code=\"VRNMarquee.class\"", " id=\"VRNMarquee\"",
                         " width=\"" + std::to_string(p.Width) + "\"",
                         " height=\"" + std::to_string(p.Height) + "\">\r\n",
                         param("string", text) + "\r\n", param("font", font) + "\r\n", param("style", style) + "\r\n",
                         param("size", std::to_string(CanvasPointsToPixels(p.FontSize))),
                         param("color", std::to_string(ColorToPaletteIndex(p.TextColor))),
                         param("bkrcolor", std::to_string(p.BackgroundColor & 0xFF)),
                         param("bkgcolor", std::to_string((p.BackgroundColor >> 8) & 0xFF)),
                         param("bkbcolor", std::to_string((p.BackgroundColor >> 16) & 0xFF)),
                         param("ombre", p.Shadow ? "1" : "0"), "</object>\r\n"};
      PublishAppletClass("VRNMarquee");
      return "#";
    }
    // HTML Help uses the placement itself, not the scrolling kind: only placement 1 becomes a
    // marquee that scrolls left for ever.
    if (s.OutputHtmlHelp && placement == 1) {
      std::string inner = "<font face=\"" + EscapeHtmlAttribute(p.FontName) + "\" size=\"" +
                          std::to_string(PointSizeToHtmlFontSize(p.FontSize)) + "\" color=\"#" + Hex(p.TextColor) +
                          "\">" + EscapeHtmlText(text) + "</font>";
      if (style == "BOLD") inner = "<b>" + inner + "</b>";
      else if (style == "ITALIC") inner = "<i>" + inner + "</i>";
      state.Fragments = {"<marquee bgcolor=\"#" + Hex(p.BackgroundColor) + "\" direction=\"left\" loop=\"infinite\" width=\"" +
                             std::to_string(p.Width) + "\" height=\"" + std::to_string(p.Height) + "\">",
                         inner + "</marquee>"};
      return "#";
    }
    // Whatever is left after the decoded parameters is the link macro; the topic title goes with
    // it when it is converted.
    const std::string target = link.empty() ? std::string() : LinkProject().ConvertMacroToLink(link, state.Topic.Title);
    return DrawnPicture(state, args, target, text,
                        [&](const std::string& file) { return RenderScrollTextImage(file, args); });
  }
  // WinHelp with the extension DLL draws the text itself, unless the text
  // asks for what the window cannot do (a height, a "$" colour, a class).
  const bool dllForm = s.UseExtensionDll && !s.OutputWord && FieldAt(f, 0).find_first_of("xX") == std::string::npos &&
                       args.find('.') == std::string::npos &&
                       [&] {
                         for (std::size_t i = 5; i < f.size(); ++i)
                           if (f[i].find('$') != std::string::npos) return false;
                         return true;
                       }();
  // The DLL is used only when the first field has no x or X, no dot appears anywhere in the
  // arguments, and no field from the sixth on has a '$'.
  if (dllForm) {
    std::string text = textField;
    // A picture after '<' is written in upper case and added to the baggage; when the text starts
    // with '<', a leading space is added.
    if (const std::size_t lt = text.find('<'); lt != std::string::npos) {
      const std::string picture = AnsiUpperCase(text.substr(lt + 1));
      AddWinHelpBaggage(AnsiLowerCase(picture));
      AddBaggageBitmapName(picture);
      text = text.substr(0, lt + 1) + picture;
      if (lt == 0) text = " " + text;
    }
    // Commas in the text become \xA7, the reverse of ShownText, so the DLL's arguments are not
    // split there.
    text = ReplaceAll(DefaultTopicContext().SubstituteFields(text), ",", "\xA7");
    std::string style = FieldAt(f, 5);
    // For the 16-bit compiler, only the last three digits of the style are kept: 1204 becomes 204.
    if (!s.Use32BitCompiler) style = std::to_string(StrToIntDef(style, 0) % 1000);
    std::string out = FieldAt(f, 0) + " " + EncodeWinHelpArgument(text) + " " + FoldAccentsSpacesToAt(FieldAt(f, 2)) +
                      " " + FieldAt(f, 3) + " " + FieldAt(f, 4) + " " + style + " " + FieldAt(f, 6) + " " +
                      std::to_string(static_cast<long>(p.BackgroundColor));
    if (f.size() > 10) {
      // Eleven or more fields add a value that carries the line count: "a~b~c" has 3 lines, so a
      // field 10 of 2 gives 2+256×3 = 770.
      const int lines = 1 + static_cast<int>(std::count(textField.begin(), textField.end(), '~'));
      std::string macro = link;
      NormalizeWinHelpMacro(macro);
      out += " " + std::to_string(StrToIntDef(FieldAt(f, 10), 0) + 256 * lines) + " " + FieldAt(f, 11) + " " +
             FieldAt(f, 12) + " " + MakeKeywordToken(macro);
    }
    return DllWindow(TDllWindowSide::Centre, "SCHLP", out);
  }
  // Any other RTF output gets the drawn picture, with the link as its hotspot macro.
  return DrawnRtfPicture(args, link, [&](const std::string& file) { return RenderScrollTextImage(file, args); });
}

// ---------------------------------------------------------------- BAN

std::string RenderBanner(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  // Blank arguments, or an output that is neither HTML nor RTF, give nothing.
  if (Trim(arguments).empty() || (!s.OutputHtml && !s.OutputRtf)) return {};
  state.PendingText.clear();
  TBannerParams p = DecodeBannerParams(arguments);
  p.Text = DefaultTopicContext().SubstituteFields(p.Text);
  if (s.OutputRtf) {
    // RTF without the DLL, and Word RTF, embed the drawn banner; only WinHelp with the DLL reaches
    // the BANHLP window.
    if (!s.UseExtensionDll || s.OutputWord)
      return DrawnRtfPicture(arguments, "", [&](const std::string& file) { return RenderBannerImage(file, arguments); });
    std::string picture = p.BackgroundPicture;
    if (!picture.empty()) {
      AddWinHelpBaggage(AnsiLowerCase(picture));
      AddBaggageBitmapName(AnsiUpperCase(ExtractFileName(NormalizeSeparators(picture))));
    }
    // "?" marks a banner without a background picture in the DLL's arguments.
    const std::string pictureName = picture.empty() ? std::string("?") : ExtractFileName(NormalizeSeparators(picture));
    std::string out = std::to_string(p.Width) + " " + std::to_string(p.Height) + " " + std::to_string(p.Number3) + " " +
                      MakeKeywordToken(p.Text) + " " + MakeKeywordToken(p.FontName) + " " + std::to_string(p.FontSize) +
                      " " + std::to_string((p.Bold ? 256 : 0) + (p.Italic ? 1 : 0)) + " " +
                      std::to_string(p.TextColor + 1) + " " + std::to_string(p.ShadowColor + 1) + " " +
                      std::to_string(static_cast<long>(p.BackgroundColor)) + " " + pictureName + " " +
                      std::to_string(p.TextX) + " " + std::to_string(p.TextY) + " " + std::to_string(p.ShadowOffset) +
                      " " + std::to_string(p.Number16);
    // Only the 32-bit compiler takes the last value.
    if (s.Use32BitCompiler) out += " " + std::to_string(p.Number17);
    return DllWindow(TDllWindowSide::Centre, "BANHLP", out);
  }
  const std::string text = ShownText(p.Text);
  // HTML Help, a run that forbids applets, or a missing AnimText class all give the drawn banner.
  if (s.OutputHtmlHelp || EngineLists().NoApplet || !AppletClassInstalled("AnimText"))
    return DrawnPicture(state, arguments, "", text,
                        [&](const std::string& file) { return RenderBannerImage(file, arguments); });
  std::string imageName;
  if (!p.BackgroundPicture.empty()) {
    int w = 0, h = 0;
    // The background picture is published first so that the applet's image parameter points to a
    // file in the output.
    PublishImage(p.BackgroundPicture, w, h);
    imageName = PageSrc(GetOutputImageName(p.BackgroundPicture));
  }
  const int sizePx = CanvasPointsToPixels(p.FontSize);
  const auto param = [](const std::string& name, const std::string& value) {
    return "<param name=\"" + name + "\" value=\"" + EscapeHtmlAttribute(value) + "\">\r\n";
  };
  const TColor bg = p.BackgroundColor;
  state.Fragments = {"\r\n<object code=\"AnimText.class\"", " id=\"AnimText\"", " width=\"" + std::to_string(p.Width) + "\"",
                     " height=\"" + std::to_string(p.Height) + "\">\r\n",
                     param("text", text), param("font", p.FontName), param("image", imageName),
                     param("size", std::to_string(sizePx)), param("animation", std::to_string(p.Number3)),
                     param("ombre", std::to_string(p.ShadowColor + 1)), param("color", std::to_string(p.TextColor + 1)),
                     param("gras", p.Bold ? "1" : "0"), param("ital", p.Italic ? "1" : "0"),
                     param("bkrcolor", std::to_string(bg & 0xFF)), param("bkgcolor", std::to_string((bg >> 8) & 0xFF)),
                     param("bkbcolor", std::to_string((bg >> 16) & 0xFF)), param("startx", std::to_string(p.TextX)),
                     param("so", std::to_string(p.ShadowOffset)),
                     param("starty", std::to_string(p.TextY + (p.Number3 == 1 ? sizePx : 0))),
                     param("lencar", std::to_string(p.Number16)), param("degrade", std::to_string(p.Number17)),
                     "</object>\r\n"};
  PublishAppletClass("AnimText");
  return "#";
}

// ---------------------------------------------------------------- ANI

std::vector<QImage> CutFrames(const QImage& picture, int count) {
  std::vector<QImage> frames;
  if (picture.isNull()) return frames;
  // The count is kept between 1 and the width. A 100-pixel picture cut into 3 frames gives frames
  // 33 pixels wide, and its last column is dropped; a null picture gives no frames.
  count = std::clamp(count, 1, std::max(1, picture.width()));
  const int width = std::max(1, picture.width() / count);
  for (int i = 0; i < count; ++i) frames.push_back(picture.copy(i * width, 0, width, picture.height()));
  return frames;
}

namespace {
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  // The giflib write callback: bytes are added to the std::string passed to EGifOpen, and
  // returning the full length reports them all as written.
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}
}  // namespace

bool SaveAnimatedGif(const std::string& file, const std::vector<QImage>& frames, int delay) {
  // Every frame is taken to be as large as the first.
  if (frames.empty() || frames[0].isNull()) return false;
  const int width = frames[0].width(), height = frames[0].height();
  // One palette for every frame: the frames side by side are reduced once.
  QImage strip(width * static_cast<int>(frames.size()), height, QImage::Format_RGB32);
  {
    QPainter painter(&strip);
    for (std::size_t i = 0; i < frames.size(); ++i) painter.drawImage(static_cast<int>(i) * width, 0, frames[i]);
  }
  // The frames are reduced together so that every frame shares the one global colour table.
  const QImage indexed = QuantizeTo256Colors(strip, false);
  if (indexed.format() != QImage::Format_Indexed8) return false;
  const QList<QRgb> table = indexed.colorTable();
  int bits = 1;
  while ((1 << bits) < table.size()) ++bits;
  std::vector<GifColorType> colours(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
  for (int i = 0; i < table.size(); ++i)
    colours[static_cast<std::size_t>(i)] = GifColorType{static_cast<GifByteType>(qRed(table[i])),
                                                        static_cast<GifByteType>(qGreen(table[i])),
                                                        static_cast<GifByteType>(qBlue(table[i]))};
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  if (map == nullptr) return false;
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &error);
  if (gif == nullptr) {
    GifFreeMapObject(map);
    return false;
  }
  // Version 89a is set because the loop and delay extensions need it.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_OK;
  // The application extension that makes the animation loop for ever.
  if (ok) {
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // In the NETSCAPE2.0 block, sub-block 1 carries the loop count as two little-endian bytes, and
    // 0 means loop for ever.
    static const GifByteType loop[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (std::size_t i = 0; ok && i < frames.size(); ++i) {
    // One graphic control block per frame holds its delay, never negative, in hundredths of a
    // second, the unit GIF uses.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, std::max(0, delay), NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
      ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)) + i * static_cast<std::size_t>(width),
                       width) == GIF_OK;
  }
  // The file is always closed so giflib frees its state, even after a failure; the result needs
  // both the close and every earlier step to succeed.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  if (!ok) return false;
  // The bytes are built in memory and written only after the whole GIF has been made, so a failure
  // leaves any earlier file untouched.
  try {
    ForceFolder(ExtractFilePath(file));
    WriteFileAtomic(file, bytes);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

namespace {

// The first frame number of the picture in the run; a new picture takes the
// counter's value and moves it on by its frames.
int AnimationFirstNumber(const std::string& picture, int frames) {
  // A picture met again returns its stored first number. With the counter at 1, a new 4-frame
  // picture takes 1 to 4 and moves the counter to 5, so the next new picture starts at 5.
  TEngineLists& lists = EngineLists();
  const std::string key = AnsiLowerCase(NormalizeSeparators(picture)) + "|";
  for (const std::string& entry : lists.Animations)
    if (entry.compare(0, key.size(), key) == 0) return StrToIntDef(entry.substr(key.size()), 1);
  const int first = lists.FrameCounter;
  lists.FrameCounter += frames;
  lists.Animations.push_back(key + std::to_string(first));
  return first;
}

std::string PictureFolder() {
  // The folder of object pictures: "html/" for HTML Help, otherwise the image settings' folder
  // with forward slashes, a trailing slash, and in lower case.
  std::string folder = PublishState().OutputHtmlHelp ? std::string("html/") : GetImageOutputSettings().Folder;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return AnsiLowerCase(folder);
}

}  // namespace

std::string RenderAnimation(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  if (!s.OutputHtml && !s.OutputRtf) return {};
  const TAnimationParams p = DecodeAnimationParams(arguments);
  const std::vector<std::string> f = SplitCodeFields(arguments);
  std::string picture = FieldAt(f, 0);
  if (picture.empty() || !CheckObjectImage(state, "ANI(" + arguments + ")", picture)) return {};
  state.PendingText.clear();
  // At least one frame, even when the parameters give 0 or less.
  const int frames = std::max(1, p.FrameCount);
  const int speed = p.Value3, delayCount = p.Value4, stop = p.Value5;
  const std::string link = Trim(p.Text5);
  if (s.OutputRtf) {
    // Only WinHelp with the DLL shows an animation in RTF; every other RTF output gets nothing.
    if (!s.UseExtensionDll || s.OutputWord) return {};
    AddWinHelpBaggage(AnsiLowerCase(picture));
    std::string out = ExtractFileName(NormalizeSeparators(picture)) + " " + std::to_string(frames) + " " + std::to_string(speed);
    // The delay, macro and stop values are added only when there is a link or a stop value;
    // without a link the macro is ";".
    if (!link.empty() || stop != 0) {
      std::string macro = link.empty() ? std::string(";") : link;
      NormalizeWinHelpMacro(macro);
      out += " " + std::to_string(delayCount) + " " + MakeKeywordToken(macro) + " " + std::to_string(stop);
    }
    return DllWindow(TDllWindowSide::Centre, "VWHLP", out);
  }
  // Without full rendering, or when the picture does not load, the web output gets nothing.
  if (!s.MaxRendering) return {};
  const TOPicture loaded(picture);
  if (!loaded.Loaded()) return {};
  const std::vector<QImage> cut = CutFrames(loaded.Picture(), frames);
  const int frameWidth = cut[0].width(), height = cut[0].height();
  const std::string href = link.empty() ? std::string() : GetHtmlLinkTarget(link);
  // The frames link to the target only when there is a real href and the delay count is -1 or 0.
  const bool linked = !href.empty() && href != "#" && (delayCount == -1 || delayCount == 0);
  const bool applet = !s.AnimatedGifs && AppletsAllowed() && AppletClassInstalled("Animation");
  // The page's animation script steps frames named "ani<n>.jpg" beside the page.
  const bool scripted = !s.AnimatedGifs && !applet && (s.OutputHtmlHelp || s.JavaScript);
  state.Fragments.clear();
  if (!applet && !scripted) {
    // One animated GIF, made once per picture.
    const std::string name = PictureFolder() + "a" + AnsiLowerCase(ChangeFileExt(ExtractFileName(NormalizeSeparators(picture)), "")) + ".gif";
    const std::string folder = ObjectOutputFolder();
    // The GIF is made again only when it is missing or its date differs from the picture's.
    // Copying the picture's date onto it lets the next run skip it, and HTML Help records a GIF
    // that is reused.
    if (!folder.empty() && (!FileExists(folder + name) || FileDatesDiffer(picture, folder + name))) {
      // The speed divided by 10 becomes the frame delay: a speed of 500 gives 50 hundredths.
      if (SaveAnimatedGif(folder + name, cut, speed / 10)) {
        CopyFileDate(folder + name, picture);
        RecordObjectFile(name);
      }
    } else if (s.OutputHtmlHelp) {
      RecordObjectFile(name);
    }
    const std::string img = "<img src=\"" + EscapeHtmlAttribute(PageSrc(name)) + "\" width=\"" + std::to_string(frameWidth) +
                            "\" height=\"" + std::to_string(height) + "\" border=\"0\" alt=\"\" />";
    if (linked) state.Fragments = {"<a href=\"" + EscapeHtmlAttribute(href) + "\">", img, "</a>"};
    else state.Fragments = {img};
    return "#";
  }
  // Numbered frames, kept by the picture for the whole run.
  const int first = AnimationFirstNumber(picture, frames);
  // Scripted frames are always ".jpg", because the script and the first img name "ani<n>.jpg";
  // applet frames use the output extension, with ".jpg" when none is set.
  const std::string ext = scripted ? std::string(".jpg")
                                   : [] {
                                       const std::string e = GetImageOutputSettings().Extension;
                                       return e.empty() || e == "?" ? std::string(".jpg") : AnsiLowerCase(e);
                                     }();
  // Scripted frames go beside the page ("html/" in HTML Help, the root on the web); applet frames
  // go to the picture folder, which the applet's baseRep names.
  const std::string folder = scripted ? std::string(s.OutputHtmlHelp ? "html/" : "") : PictureFolder();
  // The frames are written on every call; with first 5 and 3 frames they are ani5 to ani7.
  for (int i = 0; i < frames; ++i)
    WriteObjectPicture(cut[static_cast<std::size_t>(i)], folder + "ani" + std::to_string(first + i) + ext, picture);
  if (scripted) {
    // The page counter gives each animation on a page its own img id.
    const int n = PageAnimationCount++;
    const std::string id = "anim" + std::to_string(n);
    // The script's step is the speed divided by 50, and at least 1.
    const int step = std::max(1, speed / 50);
    const int delay = linked ? delayCount : -1;
    // Backslashes become slashes and single quotes are escaped, so the href fits inside a quoted
    // JavaScript argument.
    const std::string jsHref = ReplaceAll(ReplaceAll(href, "\\", "/"), "'", "\\'");
    const std::string img = "<img src=\"ani" + std::to_string(first) + ".jpg\" width=\"" + std::to_string(frameWidth) +
                            "\" height=\"" + std::to_string(height) + "\" id=\"" + id + "\" alt=\"\" onload=\"" +
                            EscapeHtmlAttribute("jAA(document.getElementById('" + id + "')," + std::to_string(first) + "," +
                                                std::to_string(first + frames) + "," + std::to_string(step) + ",'" +
                                                jsHref + "'," + std::to_string(delay == 0 ? -1 : delay) + "," +
                                                std::to_string(stop == 0 ? -1 : stop) + ")") +
                            "\" />";
    if (linked) state.Fragments = {"<a href=\"" + EscapeHtmlAttribute(href) + "\">", img, "</a>"};
    else state.Fragments = {img};
    return "#";
  }
  const auto param = [](const std::string& name, const std::string& value) {
    return "<param name=\"" + name + "\" value=\"" + EscapeHtmlAttribute(value) + "\">\r\n";
  };
  // The applet receives the frame range first..first+frames-1, in the same extension and folder
  // the frames were written to.
  state.Fragments = {"\r\n<object code=\"Animation.class\"", " id=\"Animation\"",
                     " width=\"" + std::to_string(frameWidth) + "\"", " height=\"" + std::to_string(height) + "\">\r\n",
                     param("fps", std::to_string(speed)), "<param name=\"imageFile\" value=\"ani\">\r\n",
                     param("firstImages", std::to_string(first)), param("lastImages", std::to_string(first + frames - 1)),
                     param("fileType", ext), param("baseRep", PageSrc(folder))};
  if (!href.empty() && href != "#") state.Fragments.push_back(param("url", href));
  state.Fragments.push_back(param("delai", std::to_string(delayCount)));
  state.Fragments.push_back(param("arret", std::to_string(stop)));
  state.Fragments.push_back("</object>\r\n");
  PublishAppletClass("Animation");
  return "#";
}
