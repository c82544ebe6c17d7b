#include "publish/engine/jpeg_conversion.h"

bool ConvertImagesToJpeg(const std::string& folder) {
  (void)folder;
  return true;
}
