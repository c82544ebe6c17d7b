/*
 * Renders the picture codes BMP and 256, and the glyph code, as HTML <img> elements or as RTF
 * pieces for WinHelp or Word. Each renderer splits its arguments into fields, reads the position
 * field, checks the picture and builds one piece for the current output. HTML pictures are
 * exported through PublishImage. RTF pictures are referenced as WinHelp bitmaps, shipped as
 * baggage, shown through a window of the extension DLL or embedded as PNG. Repeat then multiplies
 * the piece for the rows and columns fields, either inline or through the fragment list of the
 * compile state.
 */
#include "publish/renderers/pictures.h"

#include <QBuffer>
#include <QImage>

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/def_css.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/image_export.h"
#include "publish/renderers/picture_frames.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/toolbox_project.h"
#include "topic/markup/topic_context.h"
#include "topic/pictures/picture_loader.h"

namespace {

std::string FieldAt(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }
// A missing or non-numeric count gives 1, and counts are kept in 1..1000, so "0" gives 1 and
// "5000" gives 1000.
int CountAt(const std::vector<std::string>& f, std::size_t i) {
  const int n = StrToIntDef(FieldAt(f, i), 1);
  return n < 1 ? 1 : std::min(n, 1000);
}

std::string NoQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

struct TPosition {
  char Letter = 'C';
  bool Transparent = false;  // second letter "T"
  std::string Class;
  int Width = 0, Height = 0;
};

// "C", "D" or "G", optionally "T", "@" W "x" H, "." class.
TPosition ReadPosition(const std::string& text) {
  TPosition p;
  std::string t = text;
  if (const std::size_t dot = t.find('.'); dot != std::string::npos) {
    p.Class = Trim(t.substr(dot + 1));
    t.resize(dot);
  }
  if (const std::size_t at = t.find('@'); at != std::string::npos) {
    const std::string size = t.substr(at + 1);
    const std::size_t x = UpperCase(size).find('X');
    p.Width = std::max(0, StrToIntDef(Trim(size.substr(0, x)), 0));
    if (x != std::string::npos) p.Height = std::max(0, StrToIntDef(Trim(size.substr(x + 1)), 0));
    t.resize(at);
  }
  t = UpperCase(Trim(t));
  if (!t.empty() && (t[0] == 'C' || t[0] == 'D' || t[0] == 'G')) p.Letter = t[0];
  p.Transparent = t.size() > 1 && t[1] == 'T';
  return p;
}

// The pieces repeated per row, rows separated by the separator.
std::string Repeat(TCompileState& state, const std::string& piece, int rows, int columns, const char* separator,
                   bool alwaysFragments) {
  // One piece is returned as it is unless the caller asks for fragments; otherwise the pieces go
  // to state.Fragments and "#" is returned. Two rows of three columns give three pieces, the
  // separator, then three pieces.
  if (!alwaysFragments && rows == 1 && columns == 1) return piece;
  state.Fragments.clear();
  for (int r = 0; r < rows; ++r) {
    if (r > 0) state.Fragments.emplace_back(separator);
    for (int c = 0; c < columns; ++c) state.Fragments.push_back(piece);
  }
  return "#";
}

// The src of a picture as the page writes it: relative to the page (HTML
// Help pages lie in the "html/" folder with their pictures), with "/".
std::string PageImageSrc(const std::string& picture) {
  std::string name = GetOutputImageName(picture);
  std::replace(name.begin(), name.end(), '\\', '/');
  // The "html/" prefix is removed only at the start of the name and only for HTML Help.
  if (PublishState().OutputHtmlHelp && name.rfind("html/", 0) == 0) name.erase(0, 5);
  return name;
}

std::string LongDescription(const std::string& picture) {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetImageLongDesc(picture) : std::string();
}

// The <img element of BMP and 256.
std::string ImageElement(TCompileState& state, const std::string& picture, const TPosition& pos,
                         const std::vector<std::string>& f, bool alwaysSize) {
  int width = 0, height = 0;
  // PublishImage writes the picture into the output and reports 0 x 0 for an unreadable one; a
  // size from the position field then replaces either dimension.
  PublishImage(picture, width, height);
  if (pos.Width > 0) width = pos.Width;
  if (pos.Height > 0) height = pos.Height;
  std::string img = "<img src=\"" + EscapeHtmlAttribute(PageImageSrc(picture)) + "\"";
  // The 256 code always writes the size, even 0 x 0; the BMP code writes it only when both
  // dimensions are non-zero.
  if (alwaysSize || (width != 0 && height != 0))
    img += " width=\"" + IntToStr(width) + "\" height=\"" + IntToStr(height) + "\"";
  if (const std::string align = FieldAt(f, 2); !align.empty()) img += " align=\"" + EscapeHtmlAttribute(align) + "\"";
  // Field 3 is the alt text: its fields are substituted and its quotes removed before escaping,
  // and it also serves as the title.
  const std::string alt = EscapeHtmlAttribute(NoQuotes(DefaultTopicContext().SubstituteFields(FieldAt(f, 3))));
  img += " alt=\"" + alt + "\" title=\"" + alt + "\"";
  if (const std::string desc = NoQuotes(LongDescription(picture)); !desc.empty())
    img += " longdesc=\"" + EscapeHtmlAttribute(desc) + "\"";
  if (const std::string map = FieldAt(f, 4); !map.empty()) img += " ismap=\"" + EscapeHtmlAttribute(map) + "\"";
  std::string classes;
  // D and G float the picture right or left through a class whose rule goes into the output style
  // sheet, and they set ClearingBreak; the position's own class is added after it.
  if (pos.Letter == 'D' || pos.Letter == 'G') {
    const bool right = pos.Letter == 'D';
    classes = right ? "img-right-vr" : "img-left-vr";
    OutputSheets().SetCssValue(".", right ? ".img-right-vr" : ".img-left-vr", right ? "right" : "left", "float");
    state.ClearingBreak = true;
  }
  if (!pos.Class.empty()) classes += (classes.empty() ? "" : " ") + pos.Class;
  if (!classes.empty()) img += " class=\"" + EscapeHtmlAttribute(classes) + "\"";
  return img + " />";
}

bool WordRtf() { return PublishState().OutputRtf && PublishState().OutputWord; }

// Where the bitmaps that RTF needs are made: the run's output folder,
// never a picture folder of the author.
std::string RtfBitmapFolder() {
  // Word RTF uses "rtf/"; WinHelp uses "hlp32/" or "hlp16/", depending on the compiler in use.
  if (WordRtf()) return RunOutputRoot() + "rtf/";
  return RunOutputRoot() + (PublishState().Use32BitCompiler ? "hlp32/" : "hlp16/");
}

// The picture as a 256-colour BMP of the same name in the RTF bitmap folder;
// empty (logged) when it cannot be read or written.
std::string ConvertToBitmap(const QImage& image, const std::string& picture) {
  // The name is uppercased with ".bmp", so "logo.png" becomes LOGO.BMP in the bitmap folder.
  const std::string target = RtfBitmapFolder() + UpperCase(ChangeFileExt(ExtractFileName(picture), ".bmp"));
  // A null image gives an empty result before anything is written, without a log line here.
  if (image.isNull()) return {};
  // An existing target with the source's date is reused; CopyFileDate after a write keeps this
  // true for the next run.
  if (FileExists(target) && !FileDatesDiffer(target, picture)) return target;
  ForceFolder(ExtractFilePath(target));
  if (!SaveImageFile(target, QuantizeTo256Colors(image, ImageRoutinesLinks().DitherReductions()), "BMP")) {
    DefaultTopicContext().AddTopicError(target);
    return {};
  }
  CopyFileDate(target, picture);
  return target;
}

std::string WinHelpPictureWord(char letter, bool transparent) {
  // The transparent forms are used only with the 32-bit compiler; a letter other than C, D or G
  // gives no word.
  const bool t = transparent && PublishState().Use32BitCompiler;
  switch (letter) {
    case 'C': return t ? "\\{bmct " : "\\{bmc ";
    case 'D': return t ? "\\{bmrt " : "\\{bmr ";
    case 'G': return t ? "\\{bmlt " : "\\{bml ";
    default: return {};
  }
}

std::string WinHelpReference(std::string bitmap, const TPosition& pos) {
  // RegisterWinHelpBitmap rewrites bitmap to its uppercase file name, which is the name placed in
  // the reference; the bitmap is registered even when no word follows.
  RegisterWinHelpBitmap(bitmap);
  const std::string word = WinHelpPictureWord(pos.Letter, pos.Transparent);
  return word.empty() ? std::string() : word + bitmap + " \\}";
}

// The RTF piece of a BMP picture.
std::string RtfPicturePiece(TCompileState& state, const std::string& picture, const TPosition& pos) {
  const std::string lower = AnsiLowerCase(picture);
  const bool word = WordRtf();
  if (lower.find(".gif") != std::string::npos) {
    const std::vector<TPictureFrame> frames = ReadPictureFrames(picture);
    if (frames.empty()) {
      DefaultTopicContext().AddTopicError(MsgPictureUnreadable() + picture);
      return {};
    }
    // An animated GIF becomes a strip for the VWHLP window when the extension DLL is in use and
    // the output is not Word. Its parameters are the strip name, the frame count and the first
    // frame's delay rounded down to tens of milliseconds (125 gives 120).
    if (frames.size() > 1 && PublishState().UseExtensionDll && !word) {
      const std::string strip = ConvertToBitmap(MakeFrameStrip(frames), picture);
      if (strip.empty()) return {};
      const std::string name = UpperCase(ExtractFileName(strip));
      AddWinHelpBaggage(strip);
      AddBaggageBitmapName(name);
      WinHelpLists().SecondDllUsed = true;
      return DllWindow(DllWindowSideOf(pos.Letter), "VWHLP",
                       name + " " + IntToStr(static_cast<int>(frames.size())) + " " +
                           IntToStr(frames.front().DelayMs / 10 * 10));
    }
    // Otherwise only the first frame is kept: it is converted to a BMP, then embedded as PNG in
    // Word or referenced for WinHelp.
    const std::string bitmap = ConvertToBitmap(frames.front().Image, picture);
    if (bitmap.empty()) return {};
    return word ? RtfPngPicture(bitmap) : WinHelpReference(bitmap, pos);
  }
  // Word embeds every other picture directly as PNG; WinHelp takes a BMP as it is and converts the
  // rest.
  if (word) return RtfPngPicture(picture);
  if (lower.find(".bmp") != std::string::npos) return WinHelpReference(picture, pos);
  // PNG, JPEG and metafiles: a bitmap of the same name.
  const TOPicture loaded(picture);
  const std::string bitmap = ConvertToBitmap(loaded.Picture(), picture);
  if (bitmap.empty()) {
    DefaultTopicContext().AddTopicError(MsgPictureUnreadable() + picture);
    return {};
  }
  return WinHelpReference(bitmap, pos);
}

}  // namespace

void RegisterWinHelpBitmap(std::string& picture) {
  DefaultTopicContext().AddPictureToList(picture);
  // The source path goes into the picture list before the argument is replaced by its uppercase
  // file name, which the caller then sees.
  picture = UpperCase(ExtractFileName(NormalizeSeparators(picture)));
  AddWinHelpBitmap(picture);
}

std::string RtfPngPicture(const std::string& path) {
  const TOPicture picture(path);
  if (!picture.Loaded()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.Picture().save(&buffer, "PNG")) return {};
  const int w = picture.Width(), h = picture.Height();
  // The goal sizes take 15 twips per pixel, that is 96 pixels per inch: a 100 x 50 picture gives
  // \picwgoal1500\pichgoal750.
  std::string out = "{\\pict\\pngblip\\picw" + IntToStr(w) + "\\pich" + IntToStr(h) + "\\picwgoal" +
                    IntToStr(w * 15) + "\\pichgoal" + IntToStr(h * 15) + "\r\n";
  static const char hex[] = "0123456789abcdef";
  out.reserve(out.size() + static_cast<std::size_t>(bytes.size()) * 2 + bytes.size() / 64 * 2 + 4);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    out += hex[c >> 4];
    out += hex[c & 15];
    // Two hex digits per byte, with a line break after every 64 bytes, that is after every 128
    // digits.
    if (i % 64 == 63) out += "\r\n";
  }
  return out + "}";
}

std::string RenderPicture(TCompileState& state, const std::string& arguments) {
  const std::vector<std::string> f = SplitCodeFields(arguments);
  const TPosition pos = ReadPosition(FieldAt(f, 0));
  std::string picture = FieldAt(f, 1);
  // Fields: 0 position, 1 picture, 2 align, 3 alt text, 4 map, 5 rows, 6 columns. An empty
  // picture, or one CheckObjectImage refuses, renders nothing.
  if (picture.empty() || !CheckObjectImage(state, "BMP(" + arguments + ")", picture)) return {};
  state.PendingText.clear();
  const int rows = CountAt(f, 5), columns = CountAt(f, 6);
  const TPublishState& ps = PublishState();
  // HTML always uses fragments; RTF uses them only for Word, so a single WinHelp picture stays
  // inline.
  if (ps.OutputHtml) return Repeat(state, ImageElement(state, picture, pos, f, false), rows, columns, "<br />", true);
  if (!ps.OutputRtf) return {};
  const std::string piece = RtfPicturePiece(state, picture, pos);
  if (piece.empty()) return {};
  return Repeat(state, piece, rows, columns, "\\line", WordRtf());
}

std::string RenderPicture256(TCompileState& state, const std::string& arguments) {
  const std::vector<std::string> f = SplitCodeFields(arguments);
  // Only the first character of the position field is read, so this code ignores transparency,
  // size and class.
  const TPosition pos = ReadPosition(FieldAt(f, 0).substr(0, 1));
  std::string picture = FieldAt(f, 1);
  if (picture.empty() || !CheckObjectImage(state, "256(" + arguments + ")", picture)) return {};
  state.PendingText.clear();
  const int rows = CountAt(f, 5), columns = CountAt(f, 6);
  const TPublishState& ps = PublishState();
  if (ps.OutputHtml) return Repeat(state, ImageElement(state, picture, pos, f, true), rows, columns, "<br />", true);
  if (!ps.OutputRtf) return {};
  if (WordRtf()) {
    const std::string piece = RtfPngPicture(picture);
    return piece.empty() ? std::string() : Repeat(state, piece, rows, columns, "\\line", true);
  }
  // In WinHelp the picture itself travels as baggage under its uppercase file name, which the DLL
  // window or the bm word then names.
  AddWinHelpBaggage(picture);
  const std::string name = UpperCase(ExtractFileName(picture));
  AddBaggageBitmapName(name);
  std::string piece;
  if (ps.UseExtensionDll) {
    // Field 7 goes to the VRNBMP window as it is, or "0" when it is empty.
    const std::string parameter = FieldAt(f, 7).empty() ? std::string("0") : FieldAt(f, 7);
    piece = DllWindow(DllWindowSideOf(pos.Letter), "VRNBMP", name + " " + parameter);
  } else {
    piece = WinHelpPictureWord(pos.Letter, false);
    if (piece.empty()) return {};
    piece += name + " \\}";
  }
  return Repeat(state, piece, rows, columns, "\\line", false);
}

std::string RenderGlyphPicture(TCompileState& state, const std::string& arguments) {
  const std::vector<std::string> f = SplitCodeFields(arguments);
  // Fields: 0 width, 1 height, 2 transparency ("1"), 3 DLL name, 4 glyph number, 5 and 6 extra
  // window parameters, 7 rows, 8 columns.
  const int width = StrToIntDef(FieldAt(f, 0), 0), height = StrToIntDef(FieldAt(f, 1), 0);
  const bool transparent = FieldAt(f, 2) == "1";
  std::string dll = FieldAt(f, 3);
  // The DLL name loses any extension, and an empty name becomes TEBRIX.
  dll = Trim(dll.substr(0, dll.find('.')));
  if (dll.empty()) dll = "TEBRIX";
  const int number = StrToIntDef(FieldAt(f, 4), 0);
  const int rows = CountAt(f, 7), columns = CountAt(f, 8);
  const TPublishState& ps = PublishState();
  const std::string glyphFolder = ToolboxProject().WorkFolder() + "IMAGES.VRN/GIF/";
  state.PendingText.clear();
  std::string piece;
  const char* separator = ps.OutputHtml ? "<br />" : "\\line";
  if (ps.OutputHtml) {
    // HTML shows only TEBRIX glyphs, as a bullet image copied from the IMAGES.VRN/GIF folder.
    if (!SameText(dll, "TEBRIX")) return {};
    CopyBulletImage(glyphFolder, number);
    piece = "<img src=\"" + EscapeHtmlAttribute(GetBulletImageName(number)) + "\" alt=\"\" />";
  } else if (ps.OutputRtf && ps.UseExtensionDll && !WordRtf()) {
    // White unless the topic has a title, in which case WindowColor gives the background; the
    // ANHLP window receives the colour as its three bytes, lowest first.
    TColor background = 0xFFFFFF;
    if (!state.Topic.Title.empty())
      background = DefaultTopicContext().WindowColor(transparent, state.Topic.Title);
    // Under the 32-bit compiler, TEBRIX is replaced by TEBRX32.
    const std::string name = SameText(dll, "TEBRIX") && ps.Use32BitCompiler ? std::string("TEBRX32") : dll;
    piece = DllWindow(TDllWindowSide::Centre, "ANHLP",
                      IntToStr(width) + " " + IntToStr(height) + " " + IntToStr(background & 0xFF) + " " +
                          IntToStr((background >> 8) & 0xFF) + " " + IntToStr((background >> 16) & 0xFF) + " " +
                          name + " " + IntToStr(number) + " " + FieldAt(f, 5) + " " + FieldAt(f, 6));
  } else if (ps.OutputRtf) {
    // The glyph picture drawn on the object's bitmap.
    const std::string glyph = glyphFolder + "vrn" + IntToStr(number) + ".gif";
    const TOPicture loaded(glyph);
    if (!loaded.Loaded()) return {};
    // The glyph GIF is saved as the object's BMP on every call, without a date check; this branch
    // returns directly, so the rows and columns fields are not used.
    const std::string bitmap = GetObjectBitmapPath(arguments);
    ForceFolder(ExtractFilePath(bitmap));
    if (!SaveImageFile(bitmap, loaded.Picture(), "BMP")) return {};
    if (WordRtf()) return RtfPngPicture(bitmap);
    std::string name = bitmap;
    RegisterWinHelpBitmap(name);
    return MakeWinHelpImageHotspot(bitmap, ";");
  } else {
    return {};
  }
  return Repeat(state, piece, rows, columns, separator, false);
}
