/*
 * Gives the build's compiled-in version and compares version texts number by number.
 */
#include "services/toolbox/program_version.h"

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"

std::string ProgramFileVersion() {
#ifdef VARNEL_VERSION
  return VARNEL_VERSION;
#else
  return "0.0.0.0";
#endif
}

void ParseVersionNumbers(const std::string& text, int numbers[4]) {
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    numbers[i] = 0;
    // Once the text is used up, start is past its end, so the remaining numbers stay 0: "8.1"
    // gives 8, 1, 0, 0 and "8." gives 8, 0, 0, 0.
    if (start > text.size()) continue;
    std::size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    numbers[i] = StrToIntDef(Trim(part), 0);
    start = dot == std::string::npos ? text.size() + 1 : dot + 1;
  }
}

bool IsNewProgramVersion(std::string& stored, const std::string& program) {
  int old[4], now[4];
  ParseVersionNumbers(stored, old);
  ParseVersionNumbers(program, now);
  // Both texts are parsed before this, so overwriting stored does not change the comparison; equal
  // versions return false.
  stored = program;
  for (int i = 0; i < 4; ++i)
    if (now[i] != old[i]) return now[i] > old[i];
  return false;
}

std::string QueryFileVersionValue(const std::string& fileName, const std::string& valuePath) {
  if (fileName.empty() || !FileExists(fileName) || !SameFile(fileName, ProgramFilePath())) return {};
  // Lower-casing makes the suffix test ignore case, so a path ending in "FileVersion" in any case
  // matches.
  const std::string path = LowerCase(valuePath);
  auto endsWith = [&path](const std::string& tail) {
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  return endsWith("fileversion") || endsWith("productversion") ? ProgramFileVersion() : std::string();
}
