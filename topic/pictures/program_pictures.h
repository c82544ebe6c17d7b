#pragma once
// The program's own pictures, which stand in for objects when painting and
// drawing topics: the error picture (a picture file that is missing or
// cannot be read), the library picture (objects of a program library), the
// video placeholder, the bookmark flag, the frame of picture thumbnails, the
// "no picture" bitmap, and the main window's two glyph lists.
//
// They are read once from the program's "BMP" folder: the work folder's, else
// the one installed beside the program (data/BMP in the sources). A picture
// that cannot be found is drawn here instead, so none of them is ever null.
#include <QImage>
#include <string>

const QImage& ErrorPicture();
const QImage& LibraryPicture();
const QImage& VideoPicture();
const QImage& BookmarkPicture();
const QImage& FramePicture();
const QImage& NoBitmapPicture();

// The folder the program's pictures are read from, ending with '/'; empty
// when no "BMP" folder is found.
std::string ProgramPictureFolder();

// The glyph lists: list 1 holds 99 glyphs, list 2 the glyphs numbered from
// 100 (see data/BMP/GLYPHES.txt for what each one shows). Every glyph is
// kGlyphSide pixels square, stored left to right in one strip per list.
inline constexpr int kGlyphSide = 16;
int GlyphListCount(int list);
// Image `index` (from 0) of glyph list `list` (1 or 2); a null picture when
// either is out of range.
QImage GlyphListImage(int list, int index);

// The textures a custom button tiles behind its caption (glyphs 3000 to 3023,
// "TEXTURES.PNG"): kTextureCount squares of kTextureSide pixels in one strip.
// Texture `index` (from 0); a null picture out of range.
inline constexpr int kTextureSide = 32;
inline constexpr int kTextureCount = 24;
QImage TextureImage(int index);

// The HTML Help index icons a topic may be given ("INDEXICONS.PNG", see
// scripts/make_data_pictures.py): kIndexIconCount icons of kGlyphSide pixels
// in one strip. Image `index` (from 0); a null picture out of range.
inline constexpr int kIndexIconCount = 42;
QImage IndexIconImage(int index);
