/*
 * Copies or converts source pictures into the run's HTML and HTML Help output folders. Each public
 * function turns the source into an export source (a ".shg" name becomes ".bmp"), takes a target
 * name from GetOutputImageName under a temporarily forced output kind, skips targets that exist
 * with matching file dates, and calls WriteTarget. WriteTarget copies a picture that needs no
 * conversion after checking that it decodes, or loads a BMP/WMF/EMF picture and encodes it again
 * according to the target's extension. Written targets go into the topic context's picture list,
 * and failures are logged as topic errors without changing the boolean results.
 */
#include "publish/renderers/image_export.h"

#include <QImageReader>
#include <cstdint>

#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"
#include "project/object/compile_log.h"
#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/published_pictures.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/jpeg_coder.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/topic_context.h"
#include "services/toolbox/picture_budget.h"
#include "topic/pictures/picture_loader.h"

namespace {

// The output being named, for the length of one naming.
class TOutputKind {
 public:
  // For its lifetime the state is set to HTML output of the chosen kind, so GetOutputImageName
  // names the target for that output; the destructor puts the previous flags back.
  explicit TOutputKind(bool htmlHelp) : html_(PublishState().OutputHtml), help_(PublishState().OutputHtmlHelp) {
    PublishState().OutputHtml = true;
    PublishState().OutputHtmlHelp = htmlHelp;
  }
  ~TOutputKind() {
    PublishState().OutputHtml = html_;
    PublishState().OutputHtmlHelp = help_;
  }

 private:
  bool html_, help_;
};

// Example: the root "C:/proj/" gives "C:/proj/HTMLHELP/" or "C:/proj/HTML/".
std::string OutputFolderOf(bool htmlHelp) { return RunOutputRoot() + (htmlHelp ? "HTMLHELP/" : "HTML/"); }

std::string TargetIn(bool htmlHelp, const std::string& source) {
  TOutputKind kind(htmlHelp);
  return OutputFolderOf(htmlHelp) + GetOutputImageName(source);
}

bool DebugMode() { return RendererDebugMode(ActiveCompileState()); }

void DebugLog(const std::string& text) {
  if (!DebugMode()) return;
  TkaskVrProject* project = VrProject();
  if (project != nullptr && project->Log) project->Log->AddScriptInfo(text);
}

void LogFailure(const std::string& text) { DefaultTopicContext().AddTopicError(text); }

// A zero or negative dimension counts as a failure, and both values are then reset to 0.
bool PictureSize(const std::string& source, int& width, int& height) {
  width = height = 0;
  if (DefaultTopicContext().GetPictureSize(source, width, height) && width > 0 && height > 0) return true;
  width = height = 0;
  return false;
}

// Reads four little-endian bytes starting at `at`; the caller must make sure they exist.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The BMP reader fills missing rows in silently: an uncompressed bitmap must
// hold all the pixel rows its header announces.
bool BitmapComplete(const std::string& path) {
  // The first 54 bytes are the file header and the info header. The pixel data offset is at 10,
  // width at 18, height at 22, bit count at 28 and compression at 30. Only uncompressed data (0)
  // and bitfield data (3) are checked; a negative height means rows stored top-down.
  const std::string head = ReadFileBytes(path).substr(0, 54);
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return true;  // not a BMP: the decoder decides
  if (head.size() < 54) return false;
  const std::uint32_t offset = Le32(head, 10);
  const std::int64_t width = static_cast<std::int32_t>(Le32(head, 18));
  std::int64_t height = static_cast<std::int32_t>(Le32(head, 22));
  const int bits = static_cast<unsigned char>(head[28]) | static_cast<unsigned char>(head[29]) << 8;
  const std::uint32_t compression = Le32(head, 30);
  if (compression != 0 && compression != 3) return true;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) return false;
  // Rows are padded to 4 bytes. Example: width 10 at 24 bits gives (240+31)/32*4 = 32 bytes. With
  // height 5 and offset 54, the file needs at least 54 + 160 = 214 bytes.
  const std::int64_t row = (width * bits + 31) / 32 * 4;
  return GetFileSizeOf(path) >= static_cast<std::int64_t>(offset) + row * height;
}

// A copied picture must decode: a damaged file is not published, nor one
// whose header claims more pixels than the budget (`refusal` says so).
bool Decodes(const std::string& source, std::string& refusal) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(source);
  } catch (const std::exception&) {
    // A read failure leaves `refusal` empty, so the caller logs the picture as unreadable.
    return false;
  }
  refusal = PictureBudgetRefusal(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), source);
  if (!refusal.empty()) return false;
  // Read by name, as the page's reader will: the name may choose the format.
  QImageReader reader(QString::fromStdString(AnsiToUtf8(source)));
  QImage image;
  return reader.read(&image) && !image.isNull();
}

// Red goes to the low byte, as in HtmlColour; alpha is dropped.
TColor ColourOf(QRgb pixel) {
  return static_cast<TColor>(qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16));
}

// The picture with every pixel of the colour made fully transparent.
QImage WithTransparent(const QImage& picture, QRgb colour) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  // Alpha is ignored in the comparison; each matching pixel becomes 0, that is, fully transparent.
  const QRgb key = colour | 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  return out;
}

// Writes one target from the source: true when it was written. A failure
// is logged and leaves no target.
bool WriteTarget(const std::string& source, const std::string& target, bool topLeftTransparent) {
  try {
    const std::string ext = AnsiLowerCase(ExtractFileExt(target));
    ForceFolder(ExtractFilePath(target));
    // Any picture that is not BMP, WMF or EMF is copied byte for byte, and only after it has
    // passed the budget and decoding checks.
    if (!IsConvertiblePicture(source)) {
      std::string refusal;
      if (!Decodes(source, refusal)) {
        LogFailure(refusal.empty() ? MsgPictureUnreadable() + source : refusal);
        return false;
      }
      if (!CopyFileForced(source, target)) {
        LogFailure(MsgPictureNotWritten() + target);
        return false;
      }
      CopyFileDate(target, source);
      return true;
    }
    if (!BitmapComplete(source)) {
      LogFailure(MsgPictureUnreadable() + source);
      return false;
    }
    const TOPicture picture(source);
    if (!picture.Loaded()) {
      LogFailure(MsgPictureUnreadable() + source);
      return false;
    }
    const QImage& image = picture.Picture();
    // Transparency keyed on the top-left pixel applies only when the caller asks for it, the
    // picture is under 64 pixels in both dimensions, and the target name does not contain
    // "thumbnail_".
    const bool small = image.width() < 64 && image.height() < 64;
    const bool transparent =
        topLeftTransparent && small && AnsiLowerCase(target).find("thumbnail_") == std::string::npos;
    bool ok = false;
    if (ext == ".png") {
      ok = SaveBitmapAsPng(target, image, transparent ? ColourOf(image.pixel(0, 0)) : clNone);
    } else if (ext == ".gif") {
      ok = SaveBitmapAsGif(target, transparent ? WithTransparent(image, image.pixel(0, 0)) : image,
                           ImageRoutinesLinks().DitherReductions());
    } else if (ext == ".jpg") {
      // The JPEG settings are chosen by the size of the source file.
      const std::string bytes = EncodeJpegPicture(image, ReadJpegSettings().For(GetFileSizeOf(source)));
      if (!bytes.empty()) {
        // A picture of the output, made durable with the run's pages.
        WriteOutputFile(target, bytes);
        ok = true;
      }
    } else {
      // Any extension other than png, gif and jpg is saved as BMP.
      ok = SaveImageFile(target, image, "BMP");
    }
    if (!ok) {
      // A partly written target is deleted, so a failure never leaves a target that later date
      // checks would take as current.
      DeleteFile(target);
      LogFailure(MsgPictureNotWritten() + target);
      return false;
    }
    // The target gets the source's date, so the date comparisons in the publishing functions find
    // it up to date on a later call.
    CopyFileDate(target, source);
    return true;
  } catch (const std::exception& e) {
    LogFailure(MsgPictureNotWritten() + target + " (" + e.what() + ")");
    return false;
  }
}

void Published(const std::string& target) { DefaultTopicContext().AddPictureToList(target); }

}  // namespace

// The test finds the extension anywhere in the name, so "logo.bmp.png" counts as convertible.
bool IsConvertiblePicture(const std::string& name) {
  const std::string lower = AnsiLowerCase(name);
  return lower.find(".bmp") != std::string::npos || lower.find(".wmf") != std::string::npos ||
         lower.find(".emf") != std::string::npos;
}

// The last ".shg" is found without regard to case: "Map.SHG" becomes "Map.bmp".
std::string PictureExportSource(const std::string& source) {
  const std::string lower = AnsiLowerCase(source);
  const std::size_t at = lower.rfind(".shg");
  if (at == std::string::npos) return source;
  std::string out = source;
  out.replace(at, 4, ".bmp");
  return out;
}

std::string GetPublishedImagePath(const std::string& source) {
  const std::string src = PictureExportSource(source);
  // Empty while no project is open or while the source is missing; otherwise the target for the
  // output kind now being published.
  if (RunOutputRoot().empty() || !FileExists(src)) return {};
  return TargetIn(PublishState().OutputHtmlHelp, src);
}

// Always returns true. Width and height come from the source when the target is up to date or has
// just been written; otherwise they are 0.
bool PublishImage(const std::string& source, int& width, int& height) {
  width = height = 0;
  const std::string src = PictureExportSource(source);
  const std::string predicted = GetPublishedImagePath(src);
  if (predicted.empty()) return true;
  // The HTML Help project lists every picture its pages show.
  const auto listForHtmlHelp = [&] {
    if (!PublishState().OutputHtmlHelp) return;
    const std::string name = GetOutputImageName(src);
    if (HtmlHelpProjectFiles().IndexOf(name) < 0) HtmlHelpProjectFiles().Add(name);
  };
  // An up-to-date target is not copied again, not recorded as written and not added to the picture
  // list again, but it is still listed for HTML Help.
  if (FileExists(predicted) && !FileDatesDiffer(src, predicted)) {
    PictureSize(src, width, height);
    listForHtmlHelp();
    return true;
  }
  DebugLog("IMAGE:" + src);
  // When the size cannot be read, the picture is logged as unreadable and nothing is written.
  if (!PictureSize(src, width, height)) {
    LogFailure(MsgPictureUnreadable() + src);
    return true;
  }
  if (!WriteTarget(src, predicted, true)) return true;
  RecordWrittenFile(predicted);
  Published(predicted);
  listForHtmlHelp();
  DebugLog("IMAGE COPIE:" + predicted);
  return true;
}

// Writes the HTML Help target and then the HTML target, without transparency. Returns false only
// when the source is missing; with no project open it returns true and writes nothing.
bool PublishImageToBothOutputs(const std::string& source) {
  const std::string src = PictureExportSource(source);
  if (!FileExists(src)) return false;
  if (RunOutputRoot().empty()) return true;
  for (const bool htmlHelp : {true, false}) {
    const std::string target = TargetIn(htmlHelp, src);
    if (FileExists(target) && !FileDatesDiffer(src, target)) continue;
    if (WriteTarget(src, target, false)) Published(target);
  }
  return true;
}

std::string GetWebImagePath(const std::string& source, int& width, int& height) {
  const std::string src = PictureExportSource(source);
  if (!FileExists(src) || !PictureSize(src, width, height)) return {};
  // With no project open there is no output: the picture is shown where it is.
  if (RunOutputRoot().empty()) return src;
  const std::string target = TargetIn(false, src);
  // An existing target is reused as it is: unlike the other functions, no date comparison is made
  // here.
  if (!FileExists(target) && WriteTarget(src, target, false)) Published(target);
  return ExpandFileName(target);
}

bool PublishPngToAllFolders(const std::string& source) {
  const std::string src = PictureExportSource(source);
  if (!FileExists(src)) return false;
  if (RunOutputRoot().empty()) return true;
  // Only BMP, WMF and EMF sources are written as PNG; any other source returns true without
  // writing.
  if (!IsConvertiblePicture(src)) return true;
  const std::string name = SanitizeImageName(AnsiLowerCase(ChangeFileExt(ExtractFileName(src), ""))) + ".png";
  // The PNG goes to the HTML Help folder, the HTML folder and the IMAGES.VRN folder; the last
  // takes a sanitized lower-case name and is never added to the picture list.
  const std::string targets[3] = {ChangeFileExt(TargetIn(true, src), ".png"), ChangeFileExt(TargetIn(false, src), ".png"),
                                  RunOutputRoot() + "IMAGES.VRN/" + name};
  for (int i = 0; i < 3; ++i) {
    if (FileExists(targets[i]) && !FileDatesDiffer(src, targets[i])) continue;
    if (WriteTarget(src, targets[i], false) && i < 2) Published(targets[i]);
  }
  return true;
}
