#pragma once
// What the graphics and image built-ins of scripts share.
#include <string>

#include "platform/vcl/graphics.h"
#include "script/engine/script_value.h"

class TBitmap;

// A colour argument: a colour text through TextToColor, any other value as
// an integer colour.
TColor ScriptColourArgument(const TVariant& value);
// True when a file name holds a folder part (a separator or a drive).
bool HasFolderPart(const std::string& name);
// Resamples the source into the target at the target's size with the
// triangle filter (enlarging allowed); nothing when either is empty.
void StretchBitmapInto(const TBitmap& source, TBitmap& target);
// Saves in the format the extension names: PNG, JPEG, GIF, else BMP (8-bit
// when the bitmap was reduced to 256 colours, else 24-bit). Raises
// EFCreateError when it cannot be written.
void SaveBitmapFile(const TBitmap& bitmap, const std::string& path);
