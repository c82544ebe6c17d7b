// The drawing objects of scripts: fonts, pens, brushes, canvases and
// bitmaps (platform/vcl/canvas.h), their members under "CLASS.MEMBER", and
// the bitmap's shortcuts to its canvas, font, pen and brush.
//
// Members that have no meaning here (handles, palettes, the clipboard,
// resources, dormant images, text extents, the clip rectangle) run and change
// nothing; handles read 0, never an address.
#include <QBuffer>
#include <QImageWriter>
#include <memory>

#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "project/store/topic_store.h"
#include "publish/engine/publication_root.h"
#include "script/engine/script_objects.h"
#include "script/engine/text_to_color.h"
#include "script/library/graphics_objects.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/list_objects.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "script/library/system_colours.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/projects/topic_rendering.h"
#include "services/text/encoding.h"
#include "services/toolbox/image_resampling.h"
#include "services/toolbox/image_routines.h"
#include "styles/model/html_css.h"
#include "topic/pictures/picture_loader.h"

using namespace scriptlib;

// ---------------------------------------------------------------- shared with the image built-ins
TColor ScriptColourArgument(const TVariant& v) { return v.IsString() ? TextToColor(v.StrRef()) : v.ToInt(); }

// Resamples the source to the target's current size, so the target must be sized first; if either
// bitmap is empty, nothing changes.
void StretchBitmapInto(const TBitmap& source, TBitmap& target) {
  if (source.Empty() || target.Empty()) return;
  target.SetImage(ResampleTriangle(source.Image24(), target.Width(), target.Height()));
}

void SaveBitmapFile(const TBitmap& bitmap, const std::string& path) {
  const std::string ext = AnsiLowerCase(ExtractFileExt(path));
  // An 8-bit bitmap is saved reduced to 256 colours; an image that comes back null becomes one
  // white pixel so that a file still gets written.
  QImage image = bitmap.PixelFormat == pf8bit ? QuantizeTo256Colors(bitmap.Image24(), true) : bitmap.Image24();
  if (image.isNull()) image = QImage(1, 1, QImage::Format_RGB888), image.fill(Qt::white);
  ForceFolder(ExtractFilePath(path));
  // The format follows the lowercased extension. GIF is encoded from the 24-bit pixels and skips
  // the reduced or placeholder image built above.
  if (ext == ".gif") {
    if (!SaveBitmapAsGif(path, bitmap.Image24(), true)) throw EFCreateError(FileCreateErrorText(path));
    return;
  }
  // ".png" and ".jpg" or ".jpeg" choose their formats; any other extension, including none, is
  // saved as BMP.
  const char* format = ext == ".png" ? "PNG" : ext == ".jpg" || ext == ".jpeg" ? "JPEG" : "BMP";
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The image is encoded into memory first so that the file is written in one WriteFileAtomic
  // call; JPEG uses quality 90 and the other formats use Qt's default.
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, std::string_view(format) == "JPEG" ? 90 : -1))
    throw EFCreateError(FileCreateErrorText(path));
  WriteFileAtomic(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Any slash, backslash or colon counts: "a/b.png" and "C:b.png" have a folder part, "b.png" does
// not.
bool HasFolderPart(const std::string& name) { return name.find_first_of("/\\:") != std::string::npos; }

namespace {

// ---------------------------------------------------------------- receivers and arguments
TCanvasFont& FontSelf(TNativeCall& c) { return *ValueToObject<TCanvasFont>(c.Self); }
// The receivers are resolved from c.Self through ValueToObject.
TCanvasPen& PenSelf(TNativeCall& c) { return *ValueToObject<TCanvasPen>(c.Self); }
TCanvasBrush& BrushSelf(TNativeCall& c) { return *ValueToObject<TCanvasBrush>(c.Self); }
TCanvas& CanvasSelf(TNativeCall& c) { return *ValueToObject<TCanvas>(c.Self); }
TBitmap& BitmapSelf(TNativeCall& c) { return *ValueToObject<TBitmap>(c.Self); }
// A bitmap's own canvas, the target of every "TBITMAP.CANVAS." shortcut.
TCanvas& BitmapCanvas(TNativeCall& c) { return BitmapSelf(c).Canvas(); }

int I(TNativeCall& c, int i) { return c.Arg(i).ToInt(); }
// Text is read as a colour through TextToColor; any other value is converted with ToInt.
TColor Colour(TNativeCall& c, int i) { return ScriptColourArgument(c.Arg(i)); }
// A size: a text must be an integer (stops the script otherwise).
int SizeArgument(TNativeCall& c, int i) {
  const TVariant& v = c.Arg(i);
  // Numbers pass straight through ToInt; only text is parsed.
  if (!v.IsString()) return v.ToInt();
  try {
    // The text is trimmed before parsing: " 12 " gives 12, while "12pt" stops the script with an
    // error naming the call.
    return StrToInt(Trim(v.StrRef()));
  } catch (const Exception&) {
    throw EScriptError(NameOf(c));
  }
}
TVariant Int(int v) { return TVariant::Int(v); }

// Runs a drawing member: the objects' refusals stop the script naming it.
template <class F>
TVariant Guarded(TNativeCall& c, F&& body) {
  // Only graphics, image and stream errors become script failures carrying their message; any
  // other exception passes through unchanged.
  try {
    body();
  } catch (const EGraphicsError& e) {
    Fail(c, e.what());
  } catch (const EImageError& e) {
    Fail(c, e.what());
  } catch (const EStreamError& e) {
    Fail(c, e.what());
  }
  return Nothing();
}

// A member with no meaning on this platform: checks its receiver, nothing else.
template <class T>
TVariant NoEffect(TNativeCall& c) {
  ValueToObject<T>(c.Self);
  return Nothing();
}
template <class T>
TVariant ReadsZero(TNativeCall& c) {
  // Checks the receiver like NoEffect but answers 0, the value every handle reads.
  ValueToObject<T>(c.Self);
  return Int(0);
}
// Unlike NoEffect, this does not even check the receiver.
TVariant Ignore(TNativeCall&) { return Nothing(); }

// ---------------------------------------------------------------- create and free
TVariant FontCreate(TNativeCall&) {
  TVariant v = ObjectToValue(std::make_unique<TCanvasFont>());
  // Fonts and bitmaps are registered with TrackObject; pens, brushes and canvases are not.
  TrackObject(v, "Tfont");
  return v;
}
TVariant FontFree(TNativeCall& c) {
  // The tracking entry is removed before the object is freed; bitmaps use this too because they
  // are tracked as well.
  ForgetTrackedObject(c.Self);
  TScriptObjects::Instance().Free(c.Self);
  return Nothing();
}
TVariant BitmapCreate(TNativeCall&) {
  TVariant v = ObjectToValue(std::make_unique<TBitmap>());
  TrackObject(v, "TBitmap");
  return v;
}
TVariant PlainFree(TNativeCall& c) {
  // Used for objects that were never tracked.
  TScriptObjects::Instance().Free(c.Self);
  return Nothing();
}

// ---------------------------------------------------------------- fonts
void ApplyCss(TNativeCall& c, TCanvasFont& font) {
  // Copies the script font into a TFont so the style sheet can apply the class named by argument
  // 0.
  TFont plain;
  plain.Name = font.Name;
  plain.Size = font.Size;
  plain.Color = font.Color;
  if (font.Bold) plain.Style.Include(TFontStyle::fsBold);
  if (font.Italic) plain.Style.Include(TFontStyle::fsItalic);
  if (font.Underline) plain.Style.Include(TFontStyle::fsUnderline);
  // If the class is not applied, the script font is left untouched.
  if (!GlobalStyleSheet().ApplyClassToFont(Text(c, 0), &plain)) return;
  // Name, size, colour and the three styles are copied back; no other style of the TFont carries
  // over.
  font.Name = plain.Name;
  font.Size = plain.Size;
  font.Color = plain.Color;
  font.Bold = plain.Style.Contains(TFontStyle::fsBold);
  font.Italic = plain.Style.Contains(TFontStyle::fsItalic);
  font.Underline = plain.Style.Contains(TFontStyle::fsUnderline);
}

// The font members, on the font that `of` finds from the receiver.
using TFontOf = TCanvasFont& (*)(TNativeCall&);
// `of` is a template argument so each lambda stays captureless; the same member set is registered
// under two prefixes, and `of` chooses the font.
template <TFontOf of>
void RegisterFontMembers(const std::string& prefix) {
  RebindNative(prefix + "CSS", [](TNativeCall& c) {
    ApplyCss(c, of(c));
    return Nothing();
  });
  RebindNative(prefix + "COLOR", [](TNativeCall& c) { return Int(of(c).Color); });
  RebindNative(prefix + "COLOR_SET", [](TNativeCall& c) {
    of(c).Color = Colour(c, 0);
    return Nothing();
  });
  // Height goes through Height() and SetHeight() and not through the Size field.
  RebindNative(prefix + "HEIGHT", [](TNativeCall& c) { return Int(of(c).Height()); });
  RebindNative(prefix + "HEIGHT_SET", [](TNativeCall& c) {
    of(c).SetHeight(I(c, 0));
    return Nothing();
  });
  RebindNative(prefix + "NAME", [](TNativeCall& c) { return TVariant::Str(of(c).Name); });
  RebindNative(prefix + "NAME_SET", [](TNativeCall& c) {
    of(c).Name = Text(c, 0);
    return Nothing();
  });
  RebindNative(prefix + "SIZE", [](TNativeCall& c) { return Int(of(c).Size); });
  RebindNative(prefix + "SIZE_SET", [](TNativeCall& c) {
    // Text that is not an integer stops the script, whereas HEIGHT_SET just converts with ToInt.
    of(c).Size = SizeArgument(c, 0);
    return Nothing();
  });
}

TCanvasFont& FontOfFont(TNativeCall& c) { return FontSelf(c); }
TCanvasFont& FontOfBitmap(TNativeCall& c) { return BitmapCanvas(c).Font; }

void RegisterFonts() {
  RebindNative("TFONT.CREATE", FontCreate);
  RebindNative("TFONT.DESTROY", FontFree);
  RebindNative("TFONT.FREE", FontFree);
  RebindNative("TFONT.ASSIGN", [](TNativeCall& c) {
    // Copies the settings of the font given as argument 0 into the receiver.
    FontSelf(c).Assign(*ValueToObject<TCanvasFont>(c.Arg(0)));
    return Nothing();
  });
  RegisterFontMembers<FontOfFont>("TFONT.");
  RegisterFontMembers<FontOfBitmap>("TBITMAP.FONT.");
  RebindNative("TFONT.FONTADAPTER", NoEffect<TCanvasFont>);
  RebindNative("TFONT.FONTADAPTER_SET", Ignore);
  RebindNative("TFONT.HANDLE", ReadsZero<TCanvasFont>);
  RebindNative("TFONT.HANDLE_SET", NoEffect<TCanvasFont>);
  RebindNative("TFONT.PIXELSPERINCH", [](TNativeCall& c) { return Int(FontSelf(c).PixelsPerInch); });
  RebindNative("TFONT.PIXELSPERINCH_SET", [](TNativeCall& c) {
    const int ppi = I(c, 0);
    // Only 1 to 2400 is accepted; any other value leaves the font as it was.
    if (ppi > 0 && ppi <= 2400) FontSelf(c).PixelsPerInch = ppi;
    return Nothing();
  });
  RebindNative("TFONT.CHARSET", [](TNativeCall& c) { return Int(FontSelf(c).Charset); });
  RebindNative("TFONT.CHARSET_SET", [](TNativeCall& c) {
    // Keeps the low 8 bits: 300 becomes 44.
    FontSelf(c).Charset = I(c, 0) & 0xFF;
    return Nothing();
  });
  RebindNative("TFONT.PITCH", [](TNativeCall& c) { return Int(FontSelf(c).Pitch); });
  RebindNative("TFONT.PITCH_SET", [](TNativeCall& c) {
    const int pitch = I(c, 0);
    // Only 0, 1 and 2 are accepted; other values are ignored.
    if (pitch >= 0 && pitch <= 2) FontSelf(c).Pitch = pitch;
    return Nothing();
  });
  // The style of a lone font is reached through the bitmap's font only.
  RebindNative("TFONT.STYLE", NoEffect<TCanvasFont>);
  RebindNative("TFONT.STYLE_SET", NoEffect<TCanvasFont>);
  RebindNative("TBITMAP.FONT.STYLE", [](TNativeCall& c) {
    const TCanvasFont& f = FontOfBitmap(c);
    // Bold counts as 1 and italic as 2, so bold italic reads 3; underline is not reported.
    return Int((f.Bold ? 1 : 0) + (f.Italic ? 2 : 0));
  });
  RebindNative("TBITMAP.FONT.STYLE_SET", [](TNativeCall& c) {
    TCanvasFont& f = FontOfBitmap(c);
    const int style = I(c, 0);
    // Values outside 0 to 3 are ignored, and underline is never changed here.
    if (style < 0 || style > 3) return Nothing();
    f.Bold = (style & 1) != 0;
    f.Italic = (style & 2) != 0;
    return Nothing();
  });
}

// ---------------------------------------------------------------- pens and brushes
using TPenOf = TCanvasPen& (*)(TNativeCall&);
template <TPenOf of>
void RegisterPenMembers(const std::string& prefix) {
  RebindNative(prefix + "COLOR", [](TNativeCall& c) { return Int(of(c).Color); });
  RebindNative(prefix + "COLOR_SET", [](TNativeCall& c) {
    of(c).Color = Colour(c, 0);
    return Nothing();
  });
  RebindNative(prefix + "MODE", [](TNativeCall& c) { return Int(of(c).Mode); });
  RebindNative(prefix + "MODE_SET", [](TNativeCall& c) {
    const int mode = I(c, 0);
    // A mode outside the pmBlack to pmNotXor range is ignored.
    if (mode >= pmBlack && mode <= pmNotXor) of(c).Mode = mode;
    return Nothing();
  });
  RebindNative(prefix + "STYLE", [](TNativeCall& c) { return Int(of(c).Style); });
  RebindNative(prefix + "STYLE_SET", [](TNativeCall& c) {
    const int style = I(c, 0);
    // Only psSolid to psInsideFrame is accepted.
    if (style >= psSolid && style <= psInsideFrame) of(c).Style = style;
    return Nothing();
  });
  RebindNative(prefix + "WIDTH", [](TNativeCall& c) { return Int(of(c).Width); });
  RebindNative(prefix + "WIDTH_SET", [](TNativeCall& c) {
    const int width = I(c, 0);
    // Clamped to 1 to 1000: 0 becomes 1 and 5000 becomes 1000.
    of(c).Width = width < 1 ? 1 : width > 1000 ? 1000 : width;
    return Nothing();
  });
}
TCanvasPen& PenOfPen(TNativeCall& c) { return PenSelf(c); }
TCanvasPen& PenOfBitmap(TNativeCall& c) { return BitmapCanvas(c).Pen; }

using TBrushOf = TCanvasBrush& (*)(TNativeCall&);
template <TBrushOf of>
void RegisterBrushMembers(const std::string& prefix) {
  RebindNative(prefix + "COLOR", [](TNativeCall& c) { return Int(of(c).Color); });
  RebindNative(prefix + "COLOR_SET", [](TNativeCall& c) {
    of(c).Color = Colour(c, 0);
    return Nothing();
  });
  RebindNative(prefix + "STYLE", [](TNativeCall& c) { return Int(of(c).Style); });
  RebindNative(prefix + "STYLE_SET", [](TNativeCall& c) {
    const int style = I(c, 0);
    // Only bsSolid to bsDiagCross is accepted.
    if (style >= bsSolid && style <= bsDiagCross) of(c).Style = style;
    return Nothing();
  });
}
TCanvasBrush& BrushOfBrush(TNativeCall& c) { return BrushSelf(c); }
TCanvasBrush& BrushOfBitmap(TNativeCall& c) { return BitmapCanvas(c).Brush; }

void RegisterPensAndBrushes() {
  // Created pens are not tracked, so they are freed with PlainFree.
  RebindNative("TPEN.CREATE", [](TNativeCall&) { return ObjectToValue(std::make_unique<TCanvasPen>()); });
  RebindNative("TPEN.DESTROY", PlainFree);
  RebindNative("TPEN.FREE", PlainFree);
  RebindNative("TPEN.ASSIGN", [](TNativeCall& c) {
    PenSelf(c).Assign(*ValueToObject<TCanvasPen>(c.Arg(0)));
    return Nothing();
  });
  RebindNative("TPEN.HANDLE", ReadsZero<TCanvasPen>);
  RebindNative("TPEN.HANDLE_SET", NoEffect<TCanvasPen>);
  RegisterPenMembers<PenOfPen>("TPEN.");
  RegisterPenMembers<PenOfBitmap>("TBITMAP.PEN.");

  RebindNative("TBRUSH.CREATE", [](TNativeCall&) { return ObjectToValue(std::make_unique<TCanvasBrush>()); });
  RebindNative("TBRUSH.DESTROY", PlainFree);
  RebindNative("TBRUSH.FREE", PlainFree);
  RebindNative("TBRUSH.ASSIGN", [](TNativeCall& c) {
    BrushSelf(c).Assign(*ValueToObject<TCanvasBrush>(c.Arg(0)));
    return Nothing();
  });
  RebindNative("TBRUSH.HANDLE", ReadsZero<TCanvasBrush>);
  RebindNative("TBRUSH.HANDLE_SET", NoEffect<TCanvasBrush>);
  RebindNative("TBRUSH.BITMAP", [](TNativeCall& c) {
    TCanvasBrush& b = BrushSelf(c);
    // A brush without a bitmap reads as nothing.
    if (b.Bitmap == nullptr) return Nothing();
    // Hands out the brush's own bitmap through Borrow, with the brush as the second argument.
    return TScriptObjects::Instance().Borrow(b.Bitmap.get(), c.Self);
  });
  RebindNative("TBRUSH.BITMAP_SET", [](TNativeCall& c) {
    TCanvasBrush& b = BrushSelf(c);
    const TVariant& v = c.Arg(0);
    // Any value that is not an object clears the brush's bitmap.
    b.SetBitmap(v.IsObject() ? ValueToObject<TBitmap>(v) : nullptr);
    return Nothing();
  });
  RegisterBrushMembers<BrushOfBrush>("TBRUSH.");
  RegisterBrushMembers<BrushOfBitmap>("TBITMAP.BRUSH.");
}

// ---------------------------------------------------------------- canvases
// A picture argument: a bitmap a script holds.
const QImage& PictureArgument(TNativeCall& c, int i) { return ValueToObject<TBitmap>(c.Arg(i))->Image(); }

using TCanvasOf = TCanvas& (*)(TNativeCall&);
// The canvas members shared by canvases and the bitmap's shortcuts, `copy`
// naming the source of COPYRECT: a canvas (false) or a bitmap (true).
template <TCanvasOf of>
void RegisterDrawing(const std::string& prefix, bool bitmapSource) {
  RebindNative(prefix + "ARC", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).Arc(I(c, 0), I(c, 1), I(c, 2), I(c, 3), I(c, 4), I(c, 5), I(c, 6), I(c, 7)); });
  });
  RebindNative(prefix + "BRUSHCOPY", [](TNativeCall& c) {
    return Guarded(c, [&] {
      TCanvas& canvas = of(c);
      // Argument 4 is a bitmap, and argument 9 is the colour handed to BrushCopy.
      const QImage& source = PictureArgument(c, 4);
      canvas.BrushCopy(I(c, 0), I(c, 1), I(c, 2), I(c, 3), source, I(c, 5), I(c, 6), I(c, 7), I(c, 8), Colour(c, 9));
    });
  });
  // `bitmapSource` chooses whether COPYRECT reads its source from a bitmap (bitmap shortcuts) or
  // from a canvas (canvases).
  if (bitmapSource) {
    RebindNative(prefix + "COPYRECT", [](TNativeCall& c) {
      return Guarded(c, [&] {
        TCanvas& canvas = of(c);
        // The source is held by value, so the copy reads the picture as it stood even when the
        // source is the bitmap being drawn on.
        const QImage source = PictureArgument(c, 4);
        canvas.CopyRect(I(c, 0), I(c, 1), I(c, 2), I(c, 3), source, I(c, 5), I(c, 6), I(c, 7), I(c, 8));
      });
    });
  } else {
    RebindNative(prefix + "COPYRECT", [](TNativeCall& c) {
      return Guarded(c, [&] {
        TCanvas& canvas = of(c);
        TCanvas& from = *ValueToObject<TCanvas>(c.Arg(4));
        // A surfaceless source canvas is refused with a graphics error, which Guarded turns into a
        // script failure.
        if (!from.HasSurface()) throw EGraphicsError("Le canevas source n'a pas de surface de dessin");
        const QImage source = *from.Surface();
        canvas.CopyRect(I(c, 0), I(c, 1), I(c, 2), I(c, 3), source, I(c, 5), I(c, 6), I(c, 7), I(c, 8));
      });
    });
  }
  RebindNative(prefix + "DRAW", [](TNativeCall& c) {
    return Guarded(c, [&] {
      TCanvas& canvas = of(c);
      // Argument 2 is the bitmap to draw, placed at the point in arguments 0 and 1.
      const QImage picture = PictureArgument(c, 2);
      canvas.Draw(I(c, 0), I(c, 1), picture);
    });
  });
  RebindNative(prefix + "DRAWFOCUSRECT", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).DrawFocusRect(I(c, 0), I(c, 1), I(c, 2), I(c, 3)); });
  });
  RebindNative(prefix + "ELLIPSE", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).Ellipse(I(c, 0), I(c, 1), I(c, 2), I(c, 3)); });
  });
  // Width and height are added to x and y before the conversion to integers.
  RebindNative(prefix + "FILLRECT", [](TNativeCall& c) {
    return Guarded(c, [&] {
      // Arguments 2 and 3 are a width and a height, not a far corner: x 0.5 with width 0.5 gives
      // x2 from 1.0.
      const int x2 = TVariant::Real(c.Arg(0).ToDouble() + c.Arg(2).ToDouble()).ToInt();
      const int y2 = TVariant::Real(c.Arg(1).ToDouble() + c.Arg(3).ToDouble()).ToInt();
      of(c).FillRect(I(c, 0), I(c, 1), x2, y2);
    });
  });
  RebindNative(prefix + "FLOODFILL", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).FloodFill(I(c, 0), I(c, 1), I(c, 2), I(c, 3)); });
  });
  RebindNative(prefix + "FRAMERECT", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).FrameRect(I(c, 0), I(c, 1), I(c, 2), I(c, 3)); });
  });
  RebindNative(prefix + "LINETO", [](TNativeCall& c) { return Guarded(c, [&] { of(c).LineTo(I(c, 0), I(c, 1)); }); });
  RebindNative(prefix + "MOVETO", [](TNativeCall& c) {
    return Guarded(c, [&] {
      TCanvas& canvas = of(c);
      // Only MOVETO checks for a surface before acting.
      if (!canvas.HasSurface()) throw EGraphicsError("Le canevas n'a pas de surface de dessin");
      canvas.MoveTo(I(c, 0), I(c, 1));
    });
  });
  RebindNative(prefix + "PIE", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).Pie(I(c, 0), I(c, 1), I(c, 2), I(c, 3), I(c, 4), I(c, 5), I(c, 6), I(c, 7)); });
  });
  RebindNative(prefix + "RECTANGLE", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).Rectangle(I(c, 0), I(c, 1), I(c, 2), I(c, 3)); });
  });
  RebindNative(prefix + "ROUNDRECT", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).RoundRect(I(c, 0), I(c, 1), I(c, 2), I(c, 3), I(c, 4), I(c, 5)); });
  });
  RebindNative(prefix + "TEXTOUT", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).TextOut(I(c, 0), I(c, 1), Text(c, 2)); });
  });
  RebindNative(prefix + "TEXTRECT", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).TextRect(I(c, 0), I(c, 1), I(c, 2), I(c, 3), I(c, 4), I(c, 5), Text(c, 6)); });
  });
  // TEXTWIDTH, TEXTHEIGHT and PIXELS do not go through Guarded, so their errors are not turned
  // into script failures here.
  RebindNative(prefix + "TEXTWIDTH", [](TNativeCall& c) { return Int(of(c).TextWidth(Text(c, 0))); });
  RebindNative(prefix + "TEXTHEIGHT", [](TNativeCall& c) { return Int(of(c).TextHeight(Text(c, 0))); });
  RebindNative(prefix + "PIXELS", [](TNativeCall& c) { return Int(of(c).Pixel(I(c, 0), I(c, 1))); });
  // The setter of PIXELS, with the colour in argument 2.
  RebindNative(prefix + "PIXELS_VET", [](TNativeCall& c) {
    return Guarded(c, [&] { of(c).SetPixel(I(c, 0), I(c, 1), Colour(c, 2)); });
  });
  RebindNative(prefix + "BACKGROUNDCOLOR", [](TNativeCall& c) { return Int(of(c).BackgroundColor); });
  RebindNative(prefix + "BACKGROUNDCOLOR_SET", [](TNativeCall& c) {
    of(c).BackgroundColor = Colour(c, 0);
    return Nothing();
  });
  RebindNative(prefix + "COPYMODE", [](TNativeCall& c) { return Int(of(c).CopyMode); });
  RebindNative(prefix + "COPYMODE_SET", [](TNativeCall& c) {
    of(c).CopyMode = I(c, 0);
    return Nothing();
  });
  RebindNative(prefix + "TRANSPARENT", [](TNativeCall& c) { return TVariant::Bool(of(c).TransparentBackground); });
  RebindNative(prefix + "TRANSPARENT_SET", [](TNativeCall& c) {
    TCanvas& canvas = of(c);
    const TVariant& v = c.Arg(0);
    // Only a true Boolean turns the background transparent; 1 or the text "true" turn it off.
    canvas.TransparentBackground = v.Kind() == TVarKind::Boolean && v.ToBool();
    // Any change of transparency also resets the copy mode to cmSrcCopy.
    canvas.CopyMode = cmSrcCopy;
    return Nothing();
  });
  // The pen position reads as [x, y] and takes [x, y].
  RebindNative(prefix + "PENPOS", [](TNativeCall& c) {
    const TCanvas& canvas = of(c);
    return TVariant::CountedArray({TVariant::Int(canvas.PenX), TVariant::Int(canvas.PenY)});
  });
  RebindNative(prefix + "PENPOS_SET", [](TNativeCall& c) {
    TCanvas& canvas = of(c);
    const TVariant& v = c.Arg(0);
    // Arrays of the language hold their count first.
    if (!v.IsArray() || v.ArrayCount() < 3) Fail(c, "position attendue sous la forme [x, y]");
    // Items 1 and 2 are x and y; any items after them are ignored.
    canvas.PenX = v.ArrayItem(1).ToInt();
    canvas.PenY = v.ArrayItem(2).ToInt();
    return Nothing();
  });
}

// Wraps BitmapCanvas so that it fits the TCanvasOf signature that RegisterDrawing expects.
TCanvas& CanvasOfBitmap(TNativeCall& c) { return BitmapCanvas(c); }

void RegisterCanvases() {
  RebindNative("TCANVAS.CREATE", [](TNativeCall&) { return ObjectToValue(std::make_unique<TCanvas>()); });
  RebindNative("TCANVAS.FREE", PlainFree);
  RebindNative("TCANVAS.DESTROY", PlainFree);
  RegisterDrawing<CanvasSelf>("TCANVAS.", false);
  RegisterDrawing<CanvasOfBitmap>("TBITMAP.CANVAS.", true);
  // Registered for canvases only; the bitmap shortcuts have no STRETCHDRAW or CHORD.
  RebindNative("TCANVAS.STRETCHDRAW", [](TNativeCall& c) {
    return Guarded(c, [&] {
      TCanvas& canvas = CanvasSelf(c);
      // Drawn at its natural size first, then stretched into the rectangle.
      const QImage picture = PictureArgument(c, 4);
      canvas.StretchDraw(I(c, 0), I(c, 1), I(c, 2), I(c, 3), picture);
    });
  });
  RebindNative("TCANVAS.CHORD", [](TNativeCall& c) {
    return Guarded(c, [&] {
      CanvasSelf(c).Chord(I(c, 0), I(c, 1), I(c, 2), I(c, 3), I(c, 4), I(c, 5), I(c, 6), I(c, 7));
    });
  });
  RebindNative("TCANVAS.LOCK", [](TNativeCall& c) {
    // LockCount is a plain counter and nothing in these members waits on it.
    ++CanvasSelf(c).LockCount;
    return Nothing();
  });
  RebindNative("TCANVAS.UNLOCK", [](TNativeCall& c) {
    TCanvas& canvas = CanvasSelf(c);
    // Never goes below zero, so an unmatched UNLOCK is harmless.
    if (canvas.LockCount > 0) --canvas.LockCount;
    return Nothing();
  });
  RebindNative("TCANVAS.TRYLOCK", [](TNativeCall& c) {
    TCanvas& canvas = CanvasSelf(c);
    // Succeeds only when the count is zero, then takes the lock; otherwise it answers false and
    // changes nothing.
    if (canvas.LockCount > 0) return TVariant::Bool(false);
    ++canvas.LockCount;
    return TVariant::Bool(true);
  });
  RebindNative("TCANVAS.REFRESH", NoEffect<TCanvas>);
  RebindNative("TCANVAS.TEXTEXTENT", NoEffect<TCanvas>);
  RebindNative("TCANVAS.CLIPRECT", NoEffect<TCanvas>);
  RebindNative("TCANVAS.CLIPRECT_SET", NoEffect<TCanvas>);
  RebindNative("TCANVAS.HANDLE", ReadsZero<TCanvas>);
  RebindNative("TCANVAS.HANDLE_SET", NoEffect<TCanvas>);
  RebindNative("TCANVAS.LOCKCOUNT", [](TNativeCall& c) { return Int(CanvasSelf(c).LockCount); });
  // The count can be changed only through LOCK, UNLOCK and TRYLOCK.
  RebindNative("TCANVAS.LOCKCOUNT_SET", NoEffect<TCanvas>);
  RebindNative("TCANVAS.BRUSH", [](TNativeCall& c) {
    // Hands out the canvas's own brush through Borrow, with the canvas as the second argument.
    return TScriptObjects::Instance().Borrow(&CanvasSelf(c).Brush, c.Self);
  });
  RebindNative("TCANVAS.BRUSH_SET", [](TNativeCall& c) {
    // The canvas keeps its own brush object and copies the argument's settings into it; FONT_SET
    // and PEN_SET do the same.
    CanvasSelf(c).Brush.Assign(*ValueToObject<TCanvasBrush>(c.Arg(0)));
    return Nothing();
  });
  RebindNative("TCANVAS.FONT", [](TNativeCall& c) {
    return TScriptObjects::Instance().Borrow(&CanvasSelf(c).Font, c.Self);
  });
  RebindNative("TCANVAS.FONT_SET", [](TNativeCall& c) {
    CanvasSelf(c).Font.Assign(*ValueToObject<TCanvasFont>(c.Arg(0)));
    return Nothing();
  });
  RebindNative("TCANVAS.PEN", [](TNativeCall& c) {
    return TScriptObjects::Instance().Borrow(&CanvasSelf(c).Pen, c.Self);
  });
  RebindNative("TCANVAS.PEN_SET", [](TNativeCall& c) {
    CanvasSelf(c).Pen.Assign(*ValueToObject<TCanvasPen>(c.Arg(0)));
    return Nothing();
  });
}

// ---------------------------------------------------------------- graphics and bitmaps
// A file that a graphic reads: a picture through the topic model's loader.
void LoadPictureInto(TNativeCall& c, TBitmap& bitmap, const std::string& path) {
  const TOPicture picture(path);
  // An unreadable picture stops the script, naming the resolved path.
  if (!picture.Loaded()) Fail(c, "image illisible : " + path);
  bitmap.SetImage(picture.Picture());
}

TVariant GraphicLoadFromFile(TNativeCall& c) {
  TBitmap& bitmap = BitmapSelf(c);
  const std::string path = ScriptFilePath(c, Text(c, 0));
  // A refused or missing file stops the script; the error names the text the script passed, not
  // the resolved path.
  if (path.empty() || !FileExists(path)) Fail(c, FileOpenErrorText(Text(c, 0)));
  return Guarded(c, [&] { LoadPictureInto(c, bitmap, path); });
}

TVariant GraphicSaveToFile(TNativeCall& c) {
  TBitmap& bitmap = BitmapSelf(c);
  const std::string path = ScriptFilePath(c, Text(c, 0));
  // A path refused by the gate saves nothing and raises no error.
  if (path.empty()) return Nothing();
  return Guarded(c, [&] { SaveBitmapFile(bitmap, path); });
}

TVariant BitmapLoadFromFile(TNativeCall& c) {
  TBitmap& bitmap = BitmapSelf(c);
  return Guarded(c, [&] {
    const std::string name = Text(c, 0);
    // A name with a folder part must lie where scripts may read.
    const std::string path =
        name.empty() ? std::string() : HasFolderPart(name) ? ScriptFilePath(c, name) : FindImageFile(name);
    if (!path.empty() && FileExists(path)) {
      const TOPicture picture(path);
      if (picture.Loaded()) {
        bitmap.SetImage(picture.Picture());
        return;
      }
    }
    // A missing picture leaves a 20 x 20 bitmap.
    bitmap.SetSize(20, 20);
  });
}

TVariant BitmapLoadFromString(TNativeCall& c) {
  TBitmap& bitmap = BitmapSelf(c);
  return Guarded(c, [&] {
    QImage rendered;
    // Renders the text in argument 0 as a topic and replaces the bitmap's image with the result.
    RenderTopicToBitmapEx(Text(c, 0), rendered, true);
    bitmap.SetImage(rendered);
  });
}

TVariant BitmapSaveToFile(TNativeCall& c) {
  TBitmap& bitmap = BitmapSelf(c);
  const std::string name = Text(c, 0);
  if (name.empty()) return Nothing();
  TStringList& saved = SavedBitmapNames();
  // A name already in SavedBitmapNames is skipped, so the first save of a name is the one that
  // counts.
  if (saved.IndexOf(name) >= 0) return Nothing();
  const std::string path = HasFolderPart(name)
                               ? ScriptFilePath(c, name)
                               : ScriptFilePath(c, IncludeTrailingPathDelimiter(PublicationRoot()) + "IMAGES.VRN/" + name);
  if (path.empty()) return Nothing();
  // The name is recorded before the save runs, so a save that then fails still blocks later saves
  // of that name.
  saved.Add(name);
  TStringList& made = ScriptMadeImages();
  const std::string lower = AnsiLowerCase(name);
  // ScriptMadeImages holds each name once, in lower case.
  if (made.IndexOf(lower) < 0) made.Add(lower);
  return Guarded(c, [&] { SaveBitmapFile(bitmap, path); });
}

TVariant BitmapStretch(TNativeCall& c) {
  TBitmap& source = BitmapSelf(c);
  // The receiver is the source, and argument 0 is the target, which must already have its size.
  TBitmap& target = *ValueToObject<TBitmap>(c.Arg(0));
  return Guarded(c, [&] { StretchBitmapInto(source, target); });
}

TVariant BitmapReduce(TNativeCall& c) {
  TBitmap& bitmap = BitmapSelf(c);
  // An empty bitmap or one already at 8 bits is left as it is.
  if (bitmap.Empty() || bitmap.PixelFormat == pf8bit) return Nothing();
  return Guarded(c, [&] {
    // Whether the reduction dithers is read from ImageRoutinesLinks.
    bitmap.SetImage(QuantizeTo256Colors(bitmap.Image24(), ImageRoutinesLinks().DitherReductions()));
    bitmap.PixelFormat = pf8bit;
  });
}

[[noreturn]] TVariant StreamArgument(TNativeCall& c) {
  // Checks the receiver, then always stops the script, since streams cannot be passed here.
  BitmapSelf(c);
  Fail(c, "objet invalide : flux");
}

void RegisterBitmaps() {
  RebindNative("TGRAPHIC.LOADFROMFILE", GraphicLoadFromFile);
  RebindNative("TGRAPHIC.SAVETOFILE", GraphicSaveToFile);
  for (const char* name : {"TGRAPHIC.LOADFROMSTREAM", "TGRAPHIC.SAVETOSTREAM", "TBITMAP.LOADFROMSTREAM",
                           "TBITMAP.SAVETOSTREAM"})
    RebindNative(name, StreamArgument);
  // Each of these checks its receiver and changes nothing.
  for (const char* name : {"TGRAPHIC.LOADFROMCLIPBOARDFORMAT", "TGRAPHIC.SAVETOCLIPBOARDFORMAT",
                           "TBITMAP.LOADFROMCLIPBOARDFORMAT", "TBITMAP.SAVETOCLIPBOARDFORMAT", "TBITMAP.DORMANT",
                           "TBITMAP.FREEIMAGE", "TBITMAP.LOADFROMRESOURCENAME", "TBITMAP.LOADFROMRESOURCEID",
                           "TBITMAP.MASK", "TGRAPHIC.PALETTE_SET", "TGRAPHIC.PALETTEMODIFIED_SET",
                           "TBITMAP.HANDLE_SET", "TBITMAP.HANDLETYPE_SET", "TBITMAP.IGNOREPALETTE_SET",
                           "TBITMAP.MASKHANDLE_SET", "TGRAPHIC.EMPTY_SET", "TBITMAP.CANVAS_SET"})
    RebindNative(name, NoEffect<TBitmap>);
  // Each of these checks its receiver and answers 0.
  for (const char* name : {"TBITMAP.RELEASEHANDLE", "TBITMAP.RELEASEMASKHANDLE", "TBITMAP.RELEASEPALETTE",
                           "TGRAPHIC.PALETTE", "TBITMAP.HANDLE", "TBITMAP.MASKHANDLE", "TBITMAP.HANDLETYPE"})
    RebindNative(name, ReadsZero<TBitmap>);
  RebindNative("TGRAPHIC.PALETTEMODIFIED", [](TNativeCall& c) {
    BitmapSelf(c);
    return TVariant::Bool(false);
  });
  RebindNative("TBITMAP.IGNOREPALETTE", [](TNativeCall& c) {
    BitmapSelf(c);
    return TVariant::Bool(false);
  });
  RebindNative("TGRAPHIC.EMPTY", [](TNativeCall& c) { return TVariant::Bool(BitmapSelf(c).Empty()); });
  RebindNative("TGRAPHIC.WIDTH", [](TNativeCall& c) { return Int(BitmapSelf(c).Width()); });
  RebindNative("TGRAPHIC.WIDTH_SET", [](TNativeCall& c) {
    TBitmap& b = BitmapSelf(c);
    return Guarded(c, [&] { b.SetWidth(I(c, 0)); });
  });
  RebindNative("TGRAPHIC.HEIGHT", [](TNativeCall& c) { return Int(BitmapSelf(c).Height()); });
  RebindNative("TGRAPHIC.HEIGHT_SET", [](TNativeCall& c) {
    TBitmap& b = BitmapSelf(c);
    return Guarded(c, [&] { b.SetHeight(I(c, 0)); });
  });
  RebindNative("TGRAPHIC.MODIFIED", [](TNativeCall& c) { return TVariant::Bool(BitmapSelf(c).Modified); });
  RebindNative("TGRAPHIC.MODIFIED_SET", [](TNativeCall& c) {
    BitmapSelf(c).Modified = c.Arg(0).ToBool();
    return Nothing();
  });
  RebindNative("TGRAPHIC.TRANSPARENT", [](TNativeCall& c) { return TVariant::Bool(BitmapSelf(c).Transparent); });
  RebindNative("TGRAPHIC.TRANSPARENT_SET", [](TNativeCall& c) {
    BitmapSelf(c).Transparent = c.Arg(0).ToBool();
    return Nothing();
  });

  RebindNative("TBITMAP.CREATE", BitmapCreate);
  // Bitmaps are tracked when created, so they are freed through FontFree, which also removes the
  // tracking entry.
  RebindNative("TBITMAP.DESTROY", FontFree);
  RebindNative("TBITMAP.FREE", FontFree);
  RebindNative("TBITMAP.ASSIGN", [](TNativeCall& c) {
    TBitmap& b = BitmapSelf(c);
    const TBitmap& other = *ValueToObject<TBitmap>(c.Arg(0));
    // Assigning a bitmap to itself is skipped.
    if (&other != &b) b = other;
    return Nothing();
  });
  RebindNative("TBITMAP.LOADFROMFILE", BitmapLoadFromFile);
  RebindNative("TBITMAP.LOADFROMSTRING", BitmapLoadFromString);
  RebindNative("TBITMAP.SAVETOFILE", BitmapSaveToFile);
  RebindNative("TBITMAP.STRETCH", BitmapStretch);
  RebindNative("TBITMAP.SET256COLORS", BitmapReduce);
  RebindNative("TBITMAP.CANVAS", [](TNativeCall& c) {
    // Hands out the bitmap's own canvas through Borrow, with the bitmap as the second argument.
    return TScriptObjects::Instance().Borrow(&BitmapSelf(c).Canvas(), c.Self);
  });
  RebindNative("TBITMAP.MONOCHROME", [](TNativeCall& c) { return TVariant::Bool(BitmapSelf(c).Monochrome); });
  RebindNative("TBITMAP.MONOCHROME_SET", NoEffect<TBitmap>);
  RebindNative("TBITMAP.PIXELFORMAT", [](TNativeCall& c) { return Int(BitmapSelf(c).PixelFormat); });
  // The pixels stay 24-bit; the format says what a saved file gets.
  RebindNative("TBITMAP.PIXELFORMAT_SET", [](TNativeCall& c) {
    TBitmap& b = BitmapSelf(c);
    const int format = I(c, 0);
    // pf8bit reduces the colours at once through BitmapReduce on the same receiver.
    if (format == pf8bit) return BitmapReduce(c);
    // Any other format from pfDevice to pfCustom is recorded as pf24bit; values outside that range
    // are ignored.
    if (format >= pfDevice && format <= pfCustom) b.PixelFormat = pf24bit;
    return Nothing();
  });
  RebindNative("TBITMAP.TRANSPARENTCOLOR", [](TNativeCall& c) { return Int(BitmapSelf(c).TransparentColor()); });
  RebindNative("TBITMAP.TRANSPARENTCOLOR_SET", [](TNativeCall& c) {
    TBitmap& b = BitmapSelf(c);
    b.TransparentColorValue = Colour(c, 0);
    // Setting a colour also switches the mode to fixed, so the colour takes effect.
    b.TransparentMode = tmFixed;
    return Nothing();
  });
  RebindNative("TBITMAP.TRANSPARENTMODE", [](TNativeCall& c) { return Int(BitmapSelf(c).TransparentMode); });
  RebindNative("TBITMAP.TRANSPARENTMODE_SET", [](TNativeCall& c) {
    const int mode = I(c, 0);
    // Only tmAuto and tmFixed are accepted.
    if (mode == tmAuto || mode == tmFixed) BitmapSelf(c).TransparentMode = mode;
    return Nothing();
  });
}

}  // namespace

void RegisterGraphicsFunctions() {
  // Fonts, then pens and brushes, then canvases, then bitmaps, each group registering its own
  // members.
  RegisterFonts();
  RegisterPensAndBrushes();
  RegisterCanvases();
  RegisterBitmaps();
}
