/*
 * Turns the project outline into context-number texts and writes them as files. ContextNumberTexts
 * walks the entries from index 2 that are at level 2 or more. It adds one constant per topic to a
 * Pascal unit, a Basic module and a #define header. WriteHpjMap and the two WriteHelpIdFiles
 * overloads write the three texts after creating the folder.
 */
#include "publish/help/context_number_files.h"

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/text_conversions.h"

namespace {
const char* const kCrLf = "\r\n";
}  // namespace

TContextNumberTexts ContextNumberTexts(THelpProject& project) {
  TContextNumberTexts t;
  // Header starts empty; only the Pascal unit needs closing lines, which are added after the loop.
  t.Pascal = std::string("unit HelpId;") + kCrLf + "interface" + kCrLf + "const" + kCrLf;
  t.Basic = std::string("Option Explicit") + kCrLf + kCrLf;
  const int count = project.OutlineCount();
  for (int i = 2; i <= count; ++i) {
    if (project.OutlineLevel(i) < 2) continue;
    const std::string title = project.OutlineTitle(i);
    const std::string name = project.TopicName(title);
    const std::string number = std::to_string(project.ContextNumber(title));
    // The Pascal and Basic names come from MakeIdentifier, the header's from MakeAnchorName, so
    // one topic's name can differ between the files.
    const std::string id = MakeIdentifier(name);
    t.Pascal += "HelpID_" + id + " = " + number + ";" + kCrLf;
    t.Basic += "Public Const HelpID_" + id + " = " + number + kCrLf;
    t.Header += "#define " + MakeAnchorName(name) + " " + number + kCrLf;
  }
  t.Pascal += std::string("implementation") + kCrLf + "end." + kCrLf;
  return t;
}

std::string WriteHpjMap(THelpProject& project, const std::string& hpjPath, int topicIndex) {
  // A single-topic run touches no file: topicIndex 5 gives "#define <anchor of entry 5> 1".
  if (topicIndex > 1) {
    const std::string title = project.OutlineTitle(topicIndex);
    return "#define " + MakeAnchorName(project.TopicName(title)) + " 1";
  }
  const std::string folder = ExtractFilePath(hpjPath);
  const std::string map = ChangeFileExt(hpjPath, ".HMP");
  const TContextNumberTexts t = ContextNumberTexts(project);
  ForceFolder(folder);
  WriteFileAtomic(folder + "HelpID.pas", t.Pascal);
  WriteFileAtomic(folder + "HelpID.bas", t.Basic);
  WriteFileAtomic(map, t.Header);
  return "#include <" + ExtractFileName(map) + ">";
}

void WriteHelpIdFiles(THelpProject& project) {
  WriteHelpIdFiles(project, IncludeTrailingPathDelimiter(project.OutputRoot()) + "HTMLHELP/");
}

void WriteHelpIdFiles(THelpProject& project, const std::string& folder) {
  const TContextNumberTexts t = ContextNumberTexts(project);
  const std::string f = IncludeTrailingPathDelimiter(folder);
  ForceFolder(f);
  WriteFileAtomic(f + "HelpID.pas", t.Pascal);
  WriteFileAtomic(f + "HelpID.bas", t.Basic);
  WriteFileAtomic(f + "HelpId.hmp", t.Header);
}
