#pragma once
// Windows metafiles written record by record for the tests: a red filled
// rectangle on a white page, as a placeable WMF and as an EMF, at a chosen
// size. Sizes are in screen pixels (96 to the inch).
#include <cstdint>
#include <string>

// A placeable WMF `width` x `height` pixels (its bounding box in units of
// 1/`inch` inch) whose left half is a red rectangle.
std::string MakeWmf(int width, int height, int inch = 96);
// The same without the placeable header (the size then comes from the
// window extent of its records).
std::string MakeStandardWmf(int width, int height);
// An EMF whose frame gives `width` x `height` pixels and whose left half is
// a red rectangle.
std::string MakeEmf(int width, int height);
