/*
 * Finds, thumbnails, converts and saves the project's pictures, reaching everything
 * project-specific through a TImageRoutinesLinks object installed by SetImageRoutinesLinks, with a
 * default-constructed fallback used until one is. Picture lookup tries a path cache, then each
 * candidate IMAGES.VRN/ folder, and records its answer in the cache. MakeThumbnail checks declared
 * sizes against the pixel budget before any decoding, tries the streamed libvips resampler, falls
 * back to the links' loader, then flattens, optionally quantises and writes a BMP dated like its
 * source so a later call can reuse it. Saving routes by extension to PNG, GIF (libimagequant
 * palette, giflib encoding) or a 256-colour BMP.
 */
#include "services/toolbox/image_routines.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>

#include <gif_lib.h>
#include <libimagequant.h>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/string_lists.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_resampling.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/picture_budget.h"
#include "services/toolbox/rounded_panel.h"

namespace {
// Returned by reference so SetImageRoutinesLinks can assign through it; null means
// ImageRoutinesLinks hands out its fallback.
TImageRoutinesLinks*& Installed() {
  static TImageRoutinesLinks* links = nullptr;
  return links;
}

// Names already written by SaveBitmapAsImageOnce; ClearSavedOnceList empties it.
std::set<std::string>& SavedOnce() {
  static std::set<std::string> files;
  return files;
}

// Empty bytes for a missing or unreadable file, so callers treat both cases as a picture that
// cannot be read instead of catching.
QByteArray FileBytes(const std::string& path) {
  if (!FileExists(path)) return {};
  try {
    const std::string bytes = ReadFileBytes(path);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  } catch (const Exception&) {
    return {};
  }
}

// Only ASCII A to Z change, one byte at a time; accented and multibyte characters are left as they
// are, so the result is a byte key, not a locale fold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

// For "C:/proj" this gives "C:/proj/IMAGES.VRN/", with one separator whether or not the folder
// ends with one.
std::string PictureFolderOf(const std::string& folder) { return IncludeTrailingPathDelimiter(folder) + "IMAGES.VRN/"; }

QRgb ToRgb(TColor color) {
  const TColor c = ColorToRGB(color);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::string CantReadPicture(const std::string& path) { return "Impossible de lire l'image " + path; }
}  // namespace

// ==================================================================== links

QImage TImageRoutinesLinks::LoadPicture(const std::string& path) {
  // A budget refusal is logged and the null image returned, leaving the caller to report the
  // picture as unreadable.
  std::string refusal;
  const QImage image = DecodePictureWithinBudget(FileBytes(path), path, &refusal);
  if (!refusal.empty()) qWarning("%s", refusal.c_str());
  return image;
}

bool TImageRoutinesLinks::PictureSize(const std::string& path, int& width, int& height) {
  // The size the file declares, read as the picture budget reads it.
  return DeclaredPictureSize(FileBytes(path), width, height);
}

void TImageRoutinesLinks::ApplyBulletStyle(TRoundedPanelLook& look) {
  // The project's bullet with no variable set.
  StyleAsNumberedBullet(look, 1979602, clWhite, clWhite, 1979602, 6);
}

TImageRoutinesLinks& ImageRoutinesLinks() {
  static TImageRoutinesLinks fallback;
  TImageRoutinesLinks* links = Installed();
  return links != nullptr ? *links : fallback;
}

void SetImageRoutinesLinks(TImageRoutinesLinks* links) { Installed() = links; }

// ==================================================================== finding pictures

std::string FindImageFile(const std::string& name) {
  TImageRoutinesLinks& links = ImageRoutinesLinks();
  TFastStringList* cache = links.PathCache();
  if (cache != nullptr) {
    const std::string cached = cache->GetValue(name);
    // Any non-empty cached path is returned without checking that the file still exists.
    if (!cached.empty()) return cached;
  }
  // A name that carries a folder and exists is used as given and is not cached.
  if (!ExtractFilePath(name).empty() && FileExists(name)) return name;
  std::vector<std::string> candidates;
  const std::string project = links.ProjectFolder();
  // Without a project a relative candidate would name a file of whatever the
  // current folder is.
  if (!project.empty()) candidates.push_back(PictureFolderOf(project) + name);
  candidates.push_back(PictureFolderOf(WorkFolder()) + name);
  for (const std::string& folder : links.LinkedProjectFolders()) candidates.push_back(PictureFolderOf(folder) + name);
  // When no candidate exists, the last one is returned, the last linked project's or else the work
  // folder's, and that miss is cached too.
  std::string found = candidates.back();
  for (const std::string& candidate : candidates)
    if (FileExists(candidate)) {
      found = candidate;
      break;
    }
  if (cache != nullptr) cache->SetValue(name, found);
  return found;
}

std::string GetSystemImagePath(const std::string& name) {
  if (FileExists(name)) return name;
  // Only the file name part survives, so "x/y/bullet.png" that is not found becomes the work
  // folder's IMAGES.VRN/bullet.png.
  return PictureFolderOf(WorkFolder()) + ExtractFileName(name);
}

std::string GetProjectImagePath(const std::string& name) {
  if (FileExists(name)) return name;
  const std::string project = ImageRoutinesLinks().ProjectFolder();
  // Without a project the result is a path relative to whatever the current folder is.
  return (project.empty() ? std::string("IMAGES.VRN/") : PictureFolderOf(project)) + ExtractFileName(name);
}

// Each comma-separated term is a keyword, "a + b" for pictures having both, or "a - b" for
// pictures of a lacking b; a term holding "+" is read as an intersection even if it also holds
// "-". Results are appended in order and may repeat across terms.
void GetTopicsForKeywordExpression(TStringList* list, const std::string& expression) {
  if (list == nullptr) return;
  TImageRoutinesLinks& links = ImageRoutinesLinks();
  std::size_t start = 0;
  // Using <= lets a trailing comma yield a final empty term, skipped below, and lets an empty
  // expression pass once without effect.
  while (start <= expression.size()) {
    std::size_t comma = expression.find(',', start);
    if (comma == std::string::npos) comma = expression.size();
    const std::string term = Trim(expression.substr(start, comma - start));
    start = comma + 1;
    if (term.empty()) continue;
    std::vector<std::string> pictures;
    if (const std::size_t plus = term.find('+'); plus != std::string::npos) {
      std::vector<std::string> of_a, of_b;
      links.KeywordPictures(Trim(term.substr(0, plus)), of_a);
      links.KeywordPictures(Trim(term.substr(plus + 1)), of_b);
      // The order follows b's list, and a picture repeated in b is added once per repetition.
      for (const std::string& picture : of_b)
        if (std::find(of_a.begin(), of_a.end(), picture) != of_a.end()) list->Add(picture);
    } else if (const std::size_t minus = term.find('-'); minus != std::string::npos) {
      const std::string without = Trim(term.substr(minus + 1));
      links.KeywordPictures(Trim(term.substr(0, minus)), pictures);
      for (const std::string& picture : pictures)
        if (!links.PictureHasKeyword(picture, without)) list->Add(picture);
    } else {
      links.KeywordPictures(term, pictures);
      for (const std::string& picture : pictures) list->Add(picture);
    }
  }
}

int ListProjectImages(TStringList* list, const std::string& expression) {
  if (list == nullptr) return 0;
  TStringList found;
  if (!expression.empty()) {
    GetTopicsForKeywordExpression(&found, expression);
  } else {
    const std::string folder = PictureFolderOf(ImageRoutinesLinks().ProjectFolder());
    // With no project the folder would be relative, so nothing is listed and the count is 0.
    if (!ImageRoutinesLinks().ProjectFolder().empty())
      for (const char* mask : {"*.png", "*.?mf", "*.gif", "*.jp*", "*.bmp"}) {
        TStringList names;
        ListFilesInFolder(folder, mask, &names);
        for (int i = 0; i < names.Count(); ++i) found.Add(ExtractFileName(names[i]));
      }
  }
  // Sorted by lower-cased name; the first of names equal but for case is kept.
  std::vector<std::pair<std::string, std::string>> kept;
  std::set<std::string> seen;
  for (int i = 0; i < found.Count(); ++i) {
    const std::string& name = found[i];
    // Thumbnails and callout pictures generated by MakeThumbnail and MakeCalloutImage are kept out
    // by their name prefixes.
    if (name.find("thumbnail-") != std::string::npos || name.find("puce-legende-") != std::string::npos) continue;
    const std::string key = Lower(ExtractFileName(name));
    // Duplicates are judged by lower-cased file name, so "A.png" and "a.png" count once; the first
    // one met is kept.
    if (!seen.insert(key).second) continue;
    kept.emplace_back(key, name);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  list->BeginUpdate();
  list->Clear();
  for (const auto& entry : kept) list->Add(entry.second);
  list->EndUpdate();
  return list->Count();
}

// ==================================================================== thumbnails and callouts

TThumbnail MakeThumbnail(const std::string& picture, const std::string& overlay, int percent, bool reduceColors,
                         int overlayX, int overlayY) {
  // The thumbnail's name and size come from percent with integer rounding down, and every refusal
  // is thrown as an EImageError naming the file whose size is too large.
  TImageRoutinesLinks& links = ImageRoutinesLinks();
  const std::string source = FindImageFile(picture);
  const std::string overlayFile = overlay.empty() ? std::string() : FindImageFile(overlay);
  TThumbnail result;
  // For "pics/photo.jpg" at 50 the thumbnail is "pics/thumbnail-50-photo.bmp", beside its source.
  result.FileName = ExtractFilePath(source) + "thumbnail-" + IntToStr(percent) + "-" +
                    ChangeFileExt(ExtractFileName(source), ".bmp");
  // A side of 333 at 50 percent gives 333*50/100 = 166; the long long product cannot overflow
  // before the division, and the result is never below 1.
  const auto scaled = [percent](int side) { return std::max(1, static_cast<int>(static_cast<long long>(side) * percent / 100)); };
  // The same without the int's bounds, for the budget's checks.
  const auto wide = [percent](int side) { return std::max(1LL, static_cast<long long>(side) * percent / 100); };
  if (!FileExists(source)) throw EImageError(CantReadPicture(source));
  // CopyFileDate at the end gives each thumbnail its source's date, so matching dates mean the
  // source has not changed and only its declared size is read.
  if (FileExists(result.FileName) && !FileDatesDiffer(result.FileName, source)) {
    if (!links.PictureSize(source, result.SourceWidth, result.SourceHeight))
      throw EImageError(CantReadPicture(source));
    result.Width = scaled(result.SourceWidth);
    result.Height = scaled(result.SourceHeight);
    return result;
  }
  // The size the header declares, and the thumbnail's, are checked before
  // any decoder sees the file: a few bytes may claim gigapixels.
  const QByteArray bytes = FileBytes(source);
  int declaredWidth = 0, declaredHeight = 0;
  // A header whose size cannot be read passes here; the decoders below apply their own budget
  // checks.
  if (DeclaredPictureSize(bytes, declaredWidth, declaredHeight)) {
    if (!WithinPixelBudget(declaredWidth, declaredHeight))
      throw EImageError(PictureTooLargeText(source, declaredWidth, declaredHeight));
    // This refusal names the thumbnail file, since it is the thumbnail's size that exceeds the
    // budget.
    if (!WithinPixelBudget(wide(declaredWidth), wide(declaredHeight)))
      throw EImageError(PictureTooLargeText(result.FileName, wide(declaredWidth), wide(declaredHeight)));
  }
  // Photographs (RGB PNG, JPEG) are decoded by the resampler as it reads
  // them; other pictures by the picture loader.
  QImage thumbnail = ResampleEncodedLanczos3(bytes.constData(), static_cast<std::size_t>(bytes.size()), percent,
                                             result.SourceWidth, result.SourceHeight);
  // ResampleEncodedLanczos3 reports the declared size even when it refuses, so a null result with
  // a positive, over-budget size is a refusal rather than an unsupported format.
  if (thumbnail.isNull() && result.SourceWidth > 0 && !WithinPixelBudget(result.SourceWidth, result.SourceHeight))
    throw EImageError(PictureTooLargeText(source, result.SourceWidth, result.SourceHeight));
  // A null result without such a refusal means libvips did not take the file (not JPEG or PNG, or
  // not 8-bit RGB), so the links' loader decodes it and the general resampler scales it.
  if (thumbnail.isNull()) {
    const QImage image = links.LoadPicture(source);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) throw EImageError(CantReadPicture(source));
    result.SourceWidth = image.width();
    result.SourceHeight = image.height();
    if (!WithinPixelBudget(wide(image.width()), wide(image.height())))
      throw EImageError(PictureTooLargeText(result.FileName, wide(image.width()), wide(image.height())));
    thumbnail = ResampleLanczos3(image, scaled(image.width()), scaled(image.height()));
  }
  // Recomputed from the source size on both paths, so the reported size agrees with the
  // cached-thumbnail path above.
  result.Width = scaled(result.SourceWidth);
  result.Height = scaled(result.SourceHeight);
  // The overlay is drawn at its offset in thumbnail pixels; an overlay that fails to load is left
  // out without error.
  if (!overlayFile.empty() && FileExists(overlayFile)) {
    const QImage mark = links.LoadPicture(overlayFile);
    if (!mark.isNull()) {
      // The converted thumbnail has an alpha channel, so it always goes through the white
      // flattening below.
      thumbnail = thumbnail.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&thumbnail);
      painter.drawImage(overlayX, overlayY, mark);
    }
  }
  // A BMP holds no transparency: what was transparent shows white.
  if (thumbnail.hasAlphaChannel()) {
    QImage flat(thumbnail.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, thumbnail);
    painter.end();
    thumbnail = flat;
  } else {
    thumbnail = thumbnail.convertToFormat(QImage::Format_RGB32);
  }
  // Quantising after flattening means the palette is built from opaque colours only.
  if (reduceColors) thumbnail = QuantizeTo256Colors(thumbnail, links.DitherReductions());
  if (!SaveImageFile(result.FileName, thumbnail, "BMP")) throw EFCreateError(FileCreateErrorText(result.FileName));
  // Copying the source's date is what lets the date test above reuse this file next time.
  CopyFileDate(result.FileName, source);
  return result;
}

std::string MakeCalloutImage(const std::string& picture) {
  TImageRoutinesLinks& links = ImageRoutinesLinks();
  const std::string fileName = ExtractFileName(picture);
  // The positions live in a project variable named after the second language code and the
  // lower-cased file name; without it the picture has no callouts and an empty name is returned.
  const std::string positions =
      links.ProjectVariable(links.SecondLanguageCode() + "-PUCE-IMG-" + Lower(fileName));
  if (positions.empty()) return {};
  const std::string calloutName = Lower("puce-legende-" + ChangeFileExt(fileName, ".bmp"));
  // The picture's texts are copied to the callout's name before any drawing, so they are copied
  // even if loading or saving fails later.
  links.CopyPictureTexts(fileName, calloutName);
  const std::string source = FindImageFile(picture);
  const QImage image = links.LoadPicture(source);
  if (image.isNull()) throw EImageError(CantReadPicture(source));
  QImage bitmap = image.convertToFormat(QImage::Format_RGB32);
  // Taken before any bullet is drawn, so every panel is given the unmarked picture as its
  // background.
  const QImage background = bitmap.copy();
  std::size_t start = 0;
  int number = 0;
  while (start < positions.size()) {
    // Pairs are "x,y" separated by the \x05 byte; an unreadable number becomes 0, and a pair
    // without a comma gets y 0. "10,20\x0530,40" draws bullets 1 and 2.
    std::size_t end = positions.find('\x05', start);
    if (end == std::string::npos) end = positions.size();
    const std::string pair = positions.substr(start, end - start);
    start = end + 1;
    const std::size_t comma = pair.find(',');
    const int x = StrToIntDef(Trim(pair.substr(0, comma)), 0);
    const int y = comma == std::string::npos ? 0 : StrToIntDef(Trim(pair.substr(comma + 1)), 0);
    TRoundedPanelLook look;
    look.Caption = IntToStr(number + 1);
    links.ApplyBulletStyle(look);
    // Bullets 1 to 9 are 32 pixels wide; from the tenth on the width is CornerWidth/2 + 36, for
    // the wider caption.
    look.Width = number < 9 ? 32 : look.CornerWidth / 2 + 36;
    DrawRoundedPanel(bitmap, x, y, look, &background);
    ++number;
  }
  const std::string target = ExtractFilePath(source) + calloutName;
  if (!SaveImageFile(target, bitmap, "BMP")) throw EFCreateError(FileCreateErrorText(target));
  return target;
}

// Replaces the picture with a 136 x 124 image: the links' frame picture if any, a black 118 x 106
// well at (9,9), and the picture resampled with the triangle filter to 117 x 105 at the well's
// corner. The background is filled first, so whatever the frame leaves uncovered keeps that
// colour.
void MakeThumbnailFrame(QImage& picture) {
  QImage framed(136, 124, QImage::Format_RGB32);
  framed.fill(ToRgb(RGB(0, 0, 1)));
  QPainter painter(&framed);
  const QImage frame = ImageRoutinesLinks().ThumbnailFramePicture();
  if (!frame.isNull()) painter.drawImage(0, 0, frame);
  painter.fillRect(QRect(9, 9, 118, 106), Qt::black);
  if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
    QImage inner(117, 105, QImage::Format_RGB32);
    inner.fill(Qt::black);
    QPainter innerPainter(&inner);
    innerPainter.drawImage(0, 0, ResampleTriangle(picture, 117, 105));
    innerPainter.end();
    painter.drawImage(9, 9, inner);
  }
  painter.end();
  picture = framed;
}

// When the width exceeds the box, both sides are divided by width/boxWidth; otherwise by
// height/boxHeight when the height exceeds it, else by 1. For 400 x 300 in a 200 x 200 box the
// ratio is 2, giving 200 x 150.
void FitSizeKeepingAspect(int& width, int& height, int boxWidth, int boxHeight) {
  const double widthRatio = width > boxWidth && boxWidth > 0 ? static_cast<double>(width) / boxWidth : 1.0;
  const double heightRatio = height > boxHeight && boxHeight > 0 ? static_cast<double>(height) / boxHeight : 1.0;
  const double ratio = width > boxWidth ? widthRatio : heightRatio;
  width = static_cast<int>(std::lround(width / ratio));
  height = static_cast<int>(std::lround(height / ratio));
}

// ==================================================================== saving

QImage QuantizeTo256Colors(const QImage& image, bool dithered) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return image;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const int width = rgba.width(), height = rgba.height();
  std::vector<const unsigned char*> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = rgba.constScanLine(y);
  // libimagequant reads the RGBA rows in place, so rgba and rows must outlive the remapping below,
  // which they do as locals.
  liq_attr* attr = liq_attr_create();
  liq_image* input = liq_image_create_rgba_rows(attr, reinterpret_cast<void**>(const_cast<unsigned char**>(rows.data())),
                                                width, height, 0);
  liq_result* quantized = nullptr;
  QImage out;
  if (input != nullptr && liq_image_quantize(input, attr, &quantized) == LIQ_OK) {
    liq_set_dithering_level(quantized, dithered ? 1.0f : 0.0f);
    out = QImage(width, height, QImage::Format_Indexed8);
    std::vector<unsigned char*> outRows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) outRows[static_cast<std::size_t>(y)] = out.scanLine(y);
    liq_write_remapped_image_rows(quantized, input, outRows.data());
    const liq_palette* palette = liq_get_palette(quantized);
    QList<QRgb> table;
    // The palette keeps alpha, so a transparent input keeps transparent entries, which
    // SaveBitmapAsGif later picks up.
    for (unsigned i = 0; i < palette->count; ++i) {
      const liq_color& c = palette->entries[i];
      table.push_back(qRgba(c.r, c.g, c.b, c.a));
    }
    out.setColorTable(table);
    liq_result_destroy(quantized);
  } else {
    // The quantiser refused the picture (too large for its limits): Qt's own
    // reduction still gives 256 colours.
    out = image.convertToFormat(QImage::Format_Indexed8, dithered ? Qt::DiffuseDither : Qt::ThresholdDither);
  }
  if (input != nullptr) liq_image_destroy(input);
  liq_attr_destroy(attr);
  return out;
}

void ReduceBitmapTo256Colors(const std::string& file) {
  QByteArray bytes = FileBytes(file);
  if (bytes.isEmpty()) return;
  // A file too large for the budget is left as it is, as an unreadable one.
  if (const std::string refusal = PictureBudgetRefusal(bytes, file); !refusal.empty()) {
    qWarning("%s", refusal.c_str());
    return;
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  const QImage image = reader.read();
  // Pictures of 8 bits or fewer already hold at most 256 colours and are left alone.
  if (image.isNull() || image.depth() <= 8) return;
  const bool dithered = ImageRoutinesLinks().DitherReductions();
  // A GIF is rewritten through giflib; any other file keeps the format Qt detected, or becomes BMP
  // when Qt could not tell.
  const bool written = format == "gif" ? SaveBitmapAsGif(file, image, dithered)
                                       : SaveImageFile(file, QuantizeTo256Colors(image, dithered),
                                                       format.isEmpty() ? "BMP" : format.constData());
  if (!written) throw EFCreateError(FileCreateErrorText(file));
}

namespace {
// giflib's output callback: appends each chunk to the std::string given as user data to EGifOpen
// and reports every byte as written.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}
}  // namespace

bool SaveBitmapAsGif(const std::string& file, const QImage& bitmap, bool dithered) {
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) return false;
  const QImage indexed = QuantizeTo256Colors(bitmap, dithered);
  QList<QRgb> table = indexed.colorTable();
  // A GIF colour map holds a power of two of entries.
  int bits = 1;
  while ((1 << bits) < table.size()) ++bits;
  std::vector<GifColorType> colours(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
  int transparentIndex = -1;
  for (int i = 0; i < table.size(); ++i) {
    colours[static_cast<std::size_t>(i)] = GifColorType{static_cast<GifByteType>(qRed(table[i])),
                                                        static_cast<GifByteType>(qGreen(table[i])),
                                                        static_cast<GifByteType>(qBlue(table[i]))};
    // The first entry with alpha under 128 becomes the transparent index; later such entries stay
    // ordinary opaque colours.
    if (transparentIndex < 0 && qAlpha(table[i]) < 128) transparentIndex = i;
  }
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &error);
  if (gif == nullptr) return false;
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  bool ok = map != nullptr;
  // Transparency needs a graphics control extension, which requires the GIF89 version, so it is
  // set before the screen descriptor is written.
  if (ok && transparentIndex >= 0) EGifSetGifVersion(gif, true);
  ok = ok && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK;
  if (ok && transparentIndex >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < indexed.height(); ++y)
    ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
  // The file is closed even after a failure so that giflib releases its state; ok keeps any
  // earlier failure.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  if (map != nullptr) GifFreeMapObject(map);
  if (!ok) return false;
  try {
    // The whole GIF is encoded in memory first, so a failed encoding never reaches the file.
    WriteFileAtomic(file, bytes);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

void SaveBitmapAsImage(const QImage& bitmap, const std::string& file, TColor transparent) {
  const std::string lower = Lower(file);
  // Matching is a substring test on the lower-cased name, so "a.png.bak" is saved as PNG;
  // transparent is passed on only on this path.
  if (lower.find(".png") != std::string::npos) {
    if (!SaveBitmapAsPng(file, bitmap, transparent)) throw EFCreateError(FileCreateErrorText(file));
  } else if (lower.find(".gif") != std::string::npos) {
    ForceFolder(ExtractFilePath(file));
    if (!SaveBitmapAsGif(file, bitmap, ImageRoutinesLinks().DitherReductions()))
      throw EFCreateError(FileCreateErrorText(file));
  } else {
    // Any other name is saved as BMP with its extension changed and alpha dropped, then reduced to
    // 256 colours in place.
    const std::string target = ChangeFileExt(file, ".bmp");
    ForceFolder(ExtractFilePath(target));
    QImage flat = bitmap.hasAlphaChannel() ? bitmap.convertToFormat(QImage::Format_RGB32) : bitmap;
    if (!SaveImageFile(target, flat, "BMP")) throw EFCreateError(FileCreateErrorText(target));
    ReduceBitmapTo256Colors(target);
  }
}

// Each name is written at most once until ClearSavedOnceList; it is recorded before saving and
// removed again if saving throws.
void SaveBitmapAsImageOnce(const QImage& bitmap, const std::string& file) {
  if (!SavedOnce().insert(file).second) return;
  TColor transparent = clNone;
  if (!bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0) {
    // The colour of the bottom-left pixel becomes the transparent colour passed to the PNG writer.
    const QRgb corner = bitmap.pixel(0, bitmap.height() - 1);
    transparent = RGB(qRed(corner), qGreen(corner), qBlue(corner));
  }
  try {
    SaveBitmapAsImage(bitmap, file, transparent);
  } catch (...) {
    // A file that could not be written is tried again on the next call.
    SavedOnce().erase(file);
    throw;
  }
}

void ClearSavedOnceList() { SavedOnce().clear(); }

// ==================================================================== drawing

void DrawBitmapDib(QPainter& canvas, const QImage& bitmap, int x, int y) {
  if (!bitmap.isNull()) canvas.drawImage(x, y, bitmap);
}

// Paints 129 bands two pixels thick, each channel moving a 128th of the colour distance per band;
// length is the extent of every line, and a non-positive length paints nothing.
void PaintGradient(QPainter& canvas, int length, TColor first, bool reverse, bool vertical, TColor second) {
  first = ColorToRGB(first);
  second = ColorToRGB(second);
  // The ends are ordered by their packed TColor value, so swapping first and second changes
  // nothing; only reverse flips the direction.
  const TColor start = std::min(first, second), end = std::max(first, second);
  int current[3] = {GetRValue(start), GetGValue(start), GetBValue(start)};
  const double step[3] = {(GetRValue(end) - current[0]) / 128.0, (GetGValue(end) - current[1]) / 128.0,
                          (GetBValue(end) - current[2]) / 128.0};
  // Antialiasing is switched off so each one-pixel rectangle fills exactly one row or column, then
  // restored to its previous state.
  const bool antialiased = canvas.testRenderHint(QPainter::Antialiasing);
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.save();
  for (int k = 0; k <= 128; ++k) {
    const int j = reverse ? 128 - k : k;
    const int positions[2] = {2 * j, reverse ? 2 * j - 1 : 2 * j + 1};
    const QColor colour(current[0], current[1], current[2]);
    for (int position : positions) {
      // A line to `length` ends before it, as the platform's line drawing does.
      if (length <= 0) break;
      if (vertical) canvas.fillRect(position, 0, 1, length, colour);
      else canvas.fillRect(0, position, length, 1, colour);
    }
    // A channel advances only while its next value stays below 255, each value rounded to the
    // nearest integer.
    for (int c = 0; c < 3; ++c)
      if (current[c] + step[c] < 255) current[c] = static_cast<int>(std::lround(std::fabs(current[c] + step[c])));
  }
  canvas.restore();
  canvas.setRenderHint(QPainter::Antialiasing, antialiased);
}

QImage CompressImageToJpeg(const QImage& source, int percent) {
  // percent is an amount of compression: 0 gives quality 100, and 80 gives quality 20.
  const int quality = 100 - std::clamp(percent, 0, 100);
  // The image is decoded again from the JPEG bytes, so the result shows the compression's effect;
  // a failed encoding yields a null image.
  const std::string bytes = EncodeJpeg(source, quality, true);
  QImage target;
  if (!bytes.empty())
    target.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "JPEG");
  return target;
}

std::string EncodeJpeg(const QImage& image, int quality, bool progressive) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "JPEG");
  writer.setQuality(std::clamp(quality, 0, 100));
  writer.setProgressiveScanWrite(progressive);
  // Converted to RGB32 first, so any alpha is dropped; a failed write returns an empty string.
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) return {};
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// ==================================================================== names

std::string SanitizeImageName(const std::string& name) {
  std::string text = name;
  // Each listed character becomes "_", then accents are folded, so "my photo.v2" gives
  // "my_photo_v2".
  for (char c : {'-', ' ', '.', '/', '\\', '+', '*', '\x92', '"'}) std::replace(text.begin(), text.end(), c, '_');
  return FoldAccents(text);
}

// One static sanitizer whose SanitizedName is SanitizeImageName, for code that takes a
// TImageNameSanitizer.
TImageNameSanitizer& SafeImageNames() {
  class TSafeImageNames final : public TImageNameSanitizer {
   public:
    std::string SanitizedName(const std::string& base) override { return SanitizeImageName(base); }
  };
  static TSafeImageNames safe;
  return safe;
}
