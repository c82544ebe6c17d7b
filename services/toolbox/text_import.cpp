/*
 * Moves imported text into a topic. ImportFitsInTopic decides whether the text goes into the
 * editor directly. Otherwise WriteImportedTextParts cuts it with SplitImportedText and names the
 * parts with ImportPartPrefix. It writes them under the project's "MODELES.VRN/", registers them
 * in the work folder's "modeles.ini" and returns the references the topic receives. For CSV
 * imports, the "@13@10" marker that JoinQuotedLineBreaks writes for quoted line breaks is the one
 * LineBreaks turns back into CR LF in SplitCsvRecord's text.
 */
#include "services/toolbox/text_import.h"

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/text_conversions.h"
#include "services/text/string_routines.h"
#include "services/toolbox/toolbox_project.h"

// The comparison is strict: 19000 held plus 999 imported (19999) fits, but 19000 plus 1000 does
// not.
bool ImportFitsInTopic(std::size_t editorLength, std::size_t importedLength) {
  return editorLength + importedLength < kImportDirectLimit;
}

std::vector<std::string> SplitImportedText(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The sizes are unsigned, but start never passes text.size(), so the difference cannot wrap; an
  // empty or short text skips the loop entirely.
  while (text.size() - start > kImportPartLength) {
    std::size_t length = kImportPartLength;
    // rfind looks back from the window's last character, so it may land before start; lf > start
    // rejects those positions and a line feed at start itself. Example: with 30000 characters and
    // the window's last line feed at 15000, the part is 0..14999 and the next part begins with
    // that line feed.
    const std::size_t lf = text.rfind('\n', start + kImportPartLength - 1);
    if (lf != std::string::npos && lf > start) length = lf - start;
    parts.push_back(text.substr(start, length));
    start += length;
  }
  // An empty text still yields one empty part, so the result is never an empty list.
  if (start < text.size() || parts.empty()) parts.push_back(text.substr(start));
  return parts;
}

std::string ImportPartPrefix(const std::string& fileName) {
  // Only the file name without its folder and extension counts, so the same name in two folders
  // gives the same prefix; the free-prefix loop below keeps the two apart.
  const std::string name = ChangeFileExt(ExtractFileName(fileName), "");
  return name.substr(0, 2) + IntToHex(TextCrc16(name), 6);
}

std::string WriteImportedTextParts(const std::string& text, const std::string& fileName) {
  TToolboxProject& project = ToolboxProject();
  // The registry lives under the work folder, while the part files go under the project folder.
  const std::string registryFolder = project.WorkFolder() + "MODELES.VRN/";
  TIniFile32 registry(registryFolder + "modeles.ini");
  const std::string projectName = project.ProjectName();
  const std::string modelFolder = project.ProjectFolder() + "MODELES.VRN/";
  const std::vector<std::string> parts = SplitImportedText(text);

  // A prefix is free when none of its parts has a file or a key yet.
  const std::string base = ImportPartPrefix(fileName);
  std::string prefix = base;
  // The first pass tries the bare prefix; from suffix 2 on, the candidate is base + "_2_", "_3_"
  // and so on. A candidate is rejected as soon as any part number 1..parts.size() has a file or an
  // "Objet" key, so the loop stops at the first prefix free for every part.
  for (int suffix = 2;; ++suffix) {
    bool free = true;
    for (std::size_t n = 1; n <= parts.size() && free; ++n) {
      const std::string name = prefix + IntToStr(static_cast<long long>(n));
      free = !FileExists(modelFolder + name + ".MOJ") && !registry.ValueExists("Objet", projectName + "@" + name);
    }
    if (free) break;
    prefix = base + "_" + IntToStr(suffix) + "_";
  }

  // The model folder is created before any part is written, since the project may not have one
  // yet.
  ForceFolder(modelFolder);
  // Each part is written whole; the parts reach the disk together, before
  // the registry names them.
  for (std::size_t i = 0; i < parts.size(); ++i)
    WriteOutputFile(modelFolder + prefix + IntToStr(static_cast<long long>(i + 1)) + ".MOJ", parts[i]);
  SyncOutputFiles();
  std::string references;
  // The keys are collected in memory and the file is written once, by UpdateFile, after its folder
  // exists.
  registry.AutoSave = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string number = IntToStr(static_cast<long long>(i + 1));
    const std::string name = prefix + number;
    registry.WriteString("Objet", projectName + "@" + name, "Partie " + number + " du fichier " + fileName);
    // Part numbers start at 1, matching the file names written above.
    references += "<<ROJ(" + name + ")>>\r\n";
  }
  // The work folder's "MODELES.VRN/" may not exist yet; it must exist before UpdateFile writes
  // modeles.ini.
  ForceFolder(registryFolder);
  registry.UpdateFile();
  return references;
}

namespace {

// A leading double quote goes, then the last character when it is the first
// double quote left.
std::string Unquote(std::string s) {
  if (!s.empty() && s[0] == '"') {
    s.erase(0, 1);
    const std::size_t q = s.find('"');
    if (q != std::string::npos && q + 1 == s.size()) s.pop_back();
  }
  return s;
}

std::string LineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Only the full six-character "@13@10" becomes CR LF; a shorter tail such as "@13@1" at the end
  // is copied as it is. Example: "a@13@10b" gives "a", CR LF, "b".
  for (std::size_t i = 0; i < text.size();) {
    if (i + 6 <= text.size() && text[i] == '@' && text.compare(i + 1, 2, "13") == 0 && text[i + 3] == '@' &&
        text.compare(i + 4, 2, "10") == 0) {
      out += "\r\n";
      i += 6;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

void SplitCsvRecord(const std::string& line, char delimiter, std::string& title, std::string& text) {
  std::string rest = line;
  std::string field;
  // The first field, delimited by ';' when the delimiter is 0, goes to field; what is left in rest
  // after the call becomes the record's text.
  CutQuotedField(rest, delimiter == 0 ? ';' : delimiter, field);
  title = Unquote(field);
  text = LineBreaks(Unquote(rest));
}

std::string JoinQuotedLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // An odd count of double quotes so far means the scan is inside a quoted field.
  int quotes = 0;
  // Every character but the last, the text's final line break.
  const std::size_t end = text.empty() ? 0 : text.size() - 1;
  // An empty text gives end 0 and therefore an empty result.
  for (std::size_t i = 0; i < end; ++i) {
    const char c = text[i];
    if (c == '"') {
      ++quotes;
      out += c;
    } else if (c == '\r' && quotes % 2 == 1) {
      // A CR inside quotes becomes the marker, and a LF right after it is swallowed; a lone LF
      // inside quotes, and any line break outside quotes, is copied unchanged.
      out += "@13@10";
      // The check i + 1 < end keeps the dropped final character out of this lookahead.
      if (i + 1 < end && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}
