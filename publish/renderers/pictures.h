#pragma once
// The picture codes: BMP (a picture file), 256 (a picture shown by the
// extension DLL in WinHelp output) and BSP (a numbered glyph of the glyph
// DLL), for web and HTML Help ("<img" elements), WinHelp RTF (picture
// references or extension-DLL windows) and Word RTF (embedded pictures).
// A picture repeated in rows, and every picture of HTML and Word RTF, is
// given as "#" with its pieces in the fragment list.
//
// Pictures that WinHelp or Word RTF needs as bitmaps (PNG, the first frame of
// a GIF, JPEG and metafiles) are converted into the output folder of the run
// ("rtf/" for Word RTF, the WinHelp output folder otherwise), never into the
// author's picture folders.
//
// The extension DLL's picture window for metafiles: the WinHelp compiler
// shows WMF pictures itself, so metafiles are converted to bitmaps like
// every other picture and no such window is written.
#include <string>

struct TCompileState;

std::string RenderPicture(TCompileState& state, const std::string& arguments);
std::string RenderPicture256(TCompileState& state, const std::string& arguments);
std::string RenderGlyphPicture(TCompileState& state, const std::string& arguments);

// Adds the picture to the picture-name list and its upper-case file name to
// the WinHelp bitmap list; the picture becomes that name.
void RegisterWinHelpBitmap(std::string& picture);

// The RTF of a picture embedded in Word RTF: "{\pict\pngblip" with its size
// and its PNG bytes in hexadecimal; empty when it cannot be read.
std::string RtfPngPicture(const std::string& path);
