#pragma once
// Picture routines shared by the image manager, the publications and the
// scripts: finding a picture file by its name, listing the project's
// pictures, thumbnails and numbered callout images, saving a bitmap in the
// format its file name asks for, 256-colour reduction, gradients and JPEG
// previews.
//
// Resampling is libvips's (Lanczos-3 for thumbnails, a triangle filter for
// the framed thumbnail); colour reduction is libimagequant's; GIF files are
// written with giflib. Pictures are QImage throughout.
//
// The project's side (its folders, the shared path cache, the picture
// keywords, variables and texts, the picture loader of the topic model) is
// reached through TImageRoutinesLinks, which the project level implements.
#include <QImage>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"

class TImageNameSanitizer;

class QPainter;
class TStringList;
class TFastStringList;
struct TRoundedPanelLook;

// A picture that cannot be read where one is needed; the text is French.
class EImageError : public Exception {
  using Exception::Exception;
};

// What the image routines ask of the project. The default answers as when no
// project is open: no project folder, no cache, no keywords, no variables,
// pictures read by Qt's own readers.
class TImageRoutinesLinks {
 public:
  virtual ~TImageRoutinesLinks() = default;
  // The open project's folder, ending with '/'; empty with no project open.
  virtual std::string ProjectFolder() { return {}; }
  // The folders of the linked projects, in list order, each ending with '/'.
  virtual std::vector<std::string> LinkedProjectFolders() { return {}; }
  // The project object's sorted name -> path cache; nullptr: nothing cached.
  virtual TFastStringList* PathCache() { return nullptr; }
  // The picture names of a keyword of the picture keyword store, in the
  // store's order; false when the store does not know the keyword.
  virtual bool KeywordPictures(const std::string& keyword, std::vector<std::string>& pictures) { return false; }
  // True when the picture's own keyword list holds the keyword; false when it
  // does not or when the picture has no keyword entry.
  virtual bool PictureHasKeyword(const std::string& picture, const std::string& keyword) { return false; }
  // A project variable; empty when unset or with no project.
  virtual std::string ProjectVariable(const std::string& name) { return {}; }
  // The active language's two-letter code when it is not the project's first
  // language, else empty.
  virtual std::string SecondLanguageCode() { return {}; }
  // Copies the alternative text and long description of a picture name to
  // another name.
  virtual void CopyPictureTexts(const std::string& from, const std::string& to) {}
  // The numbered-bullet look of the project (colours, corners, gradient).
  virtual void ApplyBulletStyle(TRoundedPanelLook& look);
  // A picture file as a bitmap (every format of the topic model's picture
  // loader); a null image when it cannot be read. Default: Qt's readers.
  virtual QImage LoadPicture(const std::string& path);
  // A picture file's width and height without decoding it whole; false (and
  // 0 by 0) when it cannot be read. Default: Qt's readers.
  virtual bool PictureSize(const std::string& path, int& width, int& height);
  // The main window's thumbnail frame picture (136 x 124); null: none.
  virtual QImage ThumbnailFramePicture() { return {}; }
  // The program-wide choice of dithering for 256-colour reductions.
  virtual bool DitherReductions() { return true; }
};
// The installed links, else the default ones.
TImageRoutinesLinks& ImageRoutinesLinks();
// Installs links (nullptr puts the default back); not owned.
void SetImageRoutinesLinks(TImageRoutinesLinks* links);

// ---------------------------------------------------------------- finding pictures
// The full path of a picture named in a topic, a style sheet or a script:
// a cached answer; else the name itself when it names an existing file and
// has a folder part (not cached); else the first existing of the project
// folder's, the work folder's and each linked project's "IMAGES.VRN/" + name,
// or, when none exists, the last one tried. That answer is cached, so a
// picture made later under that name is found at the same place.
std::string FindImageFile(const std::string& name);
// The name when it names an existing file, else the work folder's
// "IMAGES.VRN/" + its file name.
std::string GetSystemImagePath(const std::string& name);
// The name when it names an existing file, else the project folder's
// "IMAGES.VRN/" + its file name.
std::string GetProjectImagePath(const std::string& name);
// Fills the list with the project's pictures (or, with an expression, the
// pictures its keywords select), generated thumbnails and callout images left
// out, sorted by lower-cased name without duplicates of the same lower-cased
// name; the count. 0 for a missing list.
int ListProjectImages(TStringList* list, const std::string& expression);
// Adds the pictures that a keyword expression selects: terms separated by
// ","; "a+b" the pictures of b that are pictures of a; "a-b" the pictures of a
// without the keyword b; otherwise every picture of the keyword. No duplicate
// test.
void GetTopicsForKeywordExpression(TStringList* list, const std::string& expression);

// ---------------------------------------------------------------- thumbnails and callouts
struct TThumbnail {
  std::string FileName;  // the thumbnail's full path
  int Width = 0, Height = 0;
  int SourceWidth = 0, SourceHeight = 0;
};
// The thumbnail of a picture at `percent` of its size (W x percent div 100 by
// H x percent div 100, at least 1 x 1), resampled with Lanczos-3, with the
// overlay picture (when its file exists) drawn at (overlayX, overlayY) and,
// with reduceColors, reduced to 256 colours: "thumbnail-<percent>-<name>.bmp"
// beside the picture, dated as the picture. A thumbnail dated as its picture
// is not made again. Raises EImageError, writing no file, when the picture
// cannot be read, and before decoding it when its header declares, or the
// thumbnail would have, more pixels than the budget (the text names the
// picture and the size).
TThumbnail MakeThumbnail(const std::string& picture, const std::string& overlay, int percent, bool reduceColors,
                         int overlayX, int overlayY);
// The picture with numbered bubbles at its callout positions (the project
// variable [code]-PUCE-IMG-<lower-cased file name>, pairs "x,y" separated by
// character 5): "puce-legende-<name>.bmp" (lower case) beside the picture;
// its full path. Empty when the picture has no callout positions; raises
// EImageError, writing no file, when the picture cannot be read.
std::string MakeCalloutImage(const std::string& picture);
// The picture becomes a 136 x 124 framed thumbnail: the thumbnail frame
// picture with the picture squeezed into 117 x 105 (triangle filter, aspect
// not kept) at (9, 9).
void MakeThumbnailFrame(QImage& picture);
// Scales (width, height) into the box: by the width when wider than the box,
// else by the height when higher; each side rounded.
void FitSizeKeepingAspect(int& width, int& height, int boxWidth, int boxHeight);

// ---------------------------------------------------------------- saving
// Rewrites a picture file of more than 8 bits per pixel with 256 colours
// (dithered as the program chooses). Nothing for a missing or unreadable file.
void ReduceBitmapTo256Colors(const std::string& file);
// The picture reduced to at most 256 colours (Format_Indexed8).
QImage QuantizeTo256Colors(const QImage& image, bool dithered);
// Writes the bitmap in the format its file name asks for: ".png" as PNG with
// the transparent colour given, ".gif" as a 256-colour GIF, anything else as
// a BMP (the extension made ".bmp") reduced to 256 colours. Raises
// EFCreateError when the file cannot be written.
void SaveBitmapAsImage(const QImage& bitmap, const std::string& file, TColor transparent);
// The same, once per file name while a project stays open; a PNG gets the
// bitmap's own transparent colour (its bottom-left pixel).
void SaveBitmapAsImageOnce(const QImage& bitmap, const std::string& file);
// Forgets the files SaveBitmapAsImageOnce wrote; a project being opened calls it.
void ClearSavedOnceList();
// Writes a GIF file of at most 256 colours; false when it cannot be written.
bool SaveBitmapAsGif(const std::string& file, const QImage& bitmap, bool dithered);

// ---------------------------------------------------------------- drawing
// Draws the bitmap's pixels at (x, y), unscaled.
void DrawBitmapDib(QPainter& canvas, const QImage& bitmap, int x, int y);
// A two-colour gradient of 129 double lines (positions 0 to 257, or 256 down
// to -1 when reversed), each `length` long, vertical or horizontal; the start
// is the colour whose RGB value is smaller.
void PaintGradient(QPainter& canvas, int length, TColor first, bool reverse, bool vertical, TColor second);
// The source compressed as a progressive JPEG at quality 100 - percent (the
// percent taken as at most 100 and at least 0), decoded again.
QImage CompressImageToJpeg(const QImage& source, int percent);
// Encodes a picture as JPEG at a quality from 0 to 100; empty on failure.
std::string EncodeJpeg(const QImage& image, int quality, bool progressive);

// ---------------------------------------------------------------- names
// The picture name with "-", blank, ".", "/", "\", "+", "*", character 146
// and double quotes made "_" and accented letters folded to plain ones.
std::string SanitizeImageName(const std::string& name);
// The output names' sanitizer that applies SanitizeImageName, for
// SetImageNameSanitizer.
TImageNameSanitizer& SafeImageNames();
