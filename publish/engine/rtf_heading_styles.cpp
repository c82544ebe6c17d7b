#include "publish/engine/rtf_heading_styles.h"

std::string GetRtfHeadingStyle(int level) {
  if (level < 0 || level > 9) level = 0;
  const std::string font = "\\f0";
  switch (level) {
    case 0: return "\\s1\\keepn\\tx1200\\b" + font + "\\fs36 ";
    case 1: return "\\s2\\keepn\\tx1200\\b" + font + "\\fs32 ";
    case 2: return "\\s3\\keepn\\tx1200\\b" + font + "\\fs28 ";
    case 9: return "\\s10\\keepn\\tx1200\\ul" + font + "\\fs24 ";
    default: return "\\s" + std::to_string(level + 1) + "\\keepn\\tx1200" + font + "\\fs24 ";
  }
}
