/*
 * Holds the template library's rules that need no window. It maps extensions to registry sections
 * and reads sections of "modeles.ini" for captions and chooser lines. It turns names into library
 * paths and store names, and builds, reads and strips the topic-properties block. BuildTopicBlock
 * and ReadTopicBlock form a pair through EncodeTemplateValue and DecodeTemplateValue, with
 * SplitTemplateLines giving ReadTopicBlock and RemoveTopicBlock the lines they work on.
 * WritePageTemplate makes a ".msp" page template anew in one write. kLibraryFolder sits under the
 * work folder for shared entries and under the project folder for a project's own objects and page
 * templates.
 */
#include "styles/templates/engine/topic_templates.h"

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

constexpr const char* kLibraryFolder = "MODELES.VRN";

}  // namespace

std::string TemplateSectionOfExtension(const std::string& extension) {
  // SameText ignores case, so ".mrs" also gives "Standard". Any other extension, an empty one
  // included, falls to "Objet".
  if (SameText(extension, ".MRS")) return "Standard";
  if (SameText(extension, ".MRP")) return "Popup";
  return "Objet";
}

std::string TemplateExtensionOfSection(const std::string& section) {
  if (SameText(section, "Standard")) return ".MRS";
  if (SameText(section, "Popup")) return ".MRP";
  return ".MOJ";
}

std::string TemplateRegistryPath(const std::string& workFolder) {
  return JoinPath(JoinPath(workFolder, kLibraryFolder), "modeles.ini");
}

std::vector<std::pair<std::string, std::string>> ReadTemplateRegistrySection(const std::string& workFolder,
                                                                             const std::string& section) {
  std::vector<std::pair<std::string, std::string>> entries;
  const std::string path = TemplateRegistryPath(workFolder);
  if (!FileExists(path)) return entries;
  TIniFile32 ini(path);
  TStringList values;
  ini.ReadSectionValues(section, values);
  for (int i = 0; i < values.Count(); ++i) {
    const std::string& line = values[i];
    const std::size_t eq = line.find('=');
    // Key and value are both trimmed, so "Menu = Main menu" gives ("Menu", "Main menu").
    if (eq == std::string::npos) continue;
    entries.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return entries;
}

std::string GetTemplateCaption(const std::string& workFolder, const std::string& name, const std::string& section,
                               const std::string& projectName) {
  std::string key = name;
  // Only the text after the first "!" is looked up, so "!Menu" looks up "Menu".
  if (const std::size_t bang = key.find('!'); bang != std::string::npos) key = key.substr(bang + 1);
  const auto entries = ReadTemplateRegistrySection(workFolder, section);
  auto lookUp = [&](const std::string& wanted) {
    // The registry's keys compare without regard to case, as the profile
    // functions that wrote the library's registry read them.
    for (const auto& [k, description] : entries)
      if (SameText(k, wanted)) return description;
    return std::string();
  };
  std::string caption = lookUp(key);
  // A project's own object template is registered as project name + "@" + name, so "Menu" in
  // project "P" falls back to "P@Menu".
  if (caption.empty() && SameText(section, "Objet")) caption = lookUp(projectName + "@" + key);
  return caption;
}

std::string TemplateNameFromDescription(const std::string& description, bool global) {
  // Trimming runs before RemoveFileNameChars, so the name can still come out empty. With global
  // set it is then just "!", a name SaveTopicTemplate refuses as well.
  std::string name = RemoveFileNameChars(Trim(description));
  return global ? "!" + name : name;
}

std::vector<TTemplateChoice> ListTemplateChoices(const std::string& section, const std::string& projectFolder,
                                                 const std::string& workFolder, const std::string& projectName) {
  std::vector<TTemplateChoice> choices;
  // The project's scripts come first, then the work folder's, then the registry keys; this fixes
  // the order of the chooser's rows.
  for (const std::string& folder : {JoinPath(projectFolder, "SCRIPT"), JoinPath(workFolder, "SYSTEM.VRN/SCRIPT")}) {
    if (!DirectoryExists(folder)) continue;
    TStringList found;
    SearchFiles(IncludeTrailingPathDelimiter(folder), ".tvr", found);
    for (int i = 0; i < found.Count(); ++i) choices.push_back({ExtractFileName(found[i]), found[i]});
  }
  const bool objects = SameText(section, "Objet");
  for (const auto& [key, description] : ReadTemplateRegistrySection(workFolder, section)) {
    // A key with an empty description gets no row.
    if (description.empty()) continue;
    // For "Objet" a key holding "@" is kept only when it contains projectName + "@". With project
    // "P", "P@Menu" is listed, "Q@Menu" is not, and "Menu" is listed.
    if (objects && key.find('@') != std::string::npos && key.find(projectName + "@") == std::string::npos) continue;
    choices.push_back({description, key});
  }
  return choices;
}

std::string ChosenTemplateName(const std::string& key) {
  const std::size_t at = key.find('@');
  // "P@Menu" gives "Menu", while a script's path without "@" comes back whole.
  return at == std::string::npos ? key : key.substr(at + 1);
}

std::string ResolveObjectTemplatePath(const std::string& name, const std::string& projectFolder,
                                      const std::string& workFolder) {
  std::string rest = name;
  if (const std::size_t bang = rest.find('!'); bang != std::string::npos) rest = rest.substr(bang + 1);
  const std::size_t at = rest.find('@');
  if (at != std::string::npos) {
    const std::string file = Trim(rest.substr(at + 1));
    if (!file.empty()) return JoinPath(JoinPath(projectFolder, kLibraryFolder), file);
  }
  return JoinPath(JoinPath(workFolder, kLibraryFolder), Trim(rest));
}

std::string EncodeTemplateValue(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // '%' gets its own code so that a value already holding a code survives. "%$%" is written
    // "%37%$%37%" and decodes back to "%$%".
    if (c == '%') {
      out += "%37%";
    } else if (c == '=') {
      out += "%$%";
    } else if (c == '\r' || c == '\n') {
      // A lone CR or LF would end the line in the file as well: every line
      // break is stored as the code of CR LF.
      out += "%13%10";
      // A CR LF pair gives one code, not two: "a\r\nb" becomes "a%13%10b", not "a%13%10%13%10b".
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else if (c != '\0') {
      out += c;
    }
  }
  return out;
}

std::string DecodeTemplateValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Codes are matched left to right and decoded text is not scanned again. So "%37%$%" gives
  // "%$%", not "=".
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '%') {
      // compare stops at the end of the text, so a trailing "%" too short for a code is copied as
      // it is.
      if (text.compare(i, 4, "%37%") == 0) {
        out += '%';
        i += 4;
        continue;
      }
      if (text.compare(i, 3, "%$%") == 0) {
        out += '=';
        i += 3;
        continue;
      }
      if (text.compare(i, 6, "%13%10") == 0) {
        out += "\r\n";
        i += 6;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::vector<std::string> SplitTemplateLines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  std::vector<std::string> lines;
  lines.reserve(list.Count());
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

namespace {

// The index of the end marker of a block that starts on the first line; 0 when there is no whole block.
std::size_t BlockEnd(const std::vector<std::string>& lines) {
  // The start marker must be the very first line, matched exactly and with case. The first end
  // marker after it closes the block, so the result is never 0 for a real block.
  if (lines.empty() || lines[0] != kTopicBlockStart) return 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i] == kTopicBlockEnd) return i;
  return 0;
}

// Only "1" and "0" are flags, after trimming; any other text reads as absent.
std::optional<bool> ReadFlag(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::string v = Trim(*value);
  if (v == "1") return true;
  if (v == "0") return false;
  return std::nullopt;
}

}  // namespace

bool ReadTopicBlock(const std::vector<std::string>& lines, TTopicBlock& block) {
  const std::size_t end = BlockEnd(lines);
  if (end == 0) return false;
  TTopicBlock read;
  // Keys are looked up only inside the block: a markup line of the template
  // that happens to read "style=..." is not a property.
  auto key = [&](const char* name) -> std::optional<std::string> {
    for (std::size_t i = 1; i < end; ++i) {
      const std::string& line = lines[i];
      // Object lines start with "@" and are skipped, so an object named like a key cannot answer
      // for it. The first matching key line wins.
      if (line.empty() || line[0] == '@') continue;
      const std::size_t eq = line.find('=');
      if (eq != std::string::npos && SameText(line.substr(0, eq), name)) return line.substr(eq + 1);
    }
    return std::nullopt;
  };
  for (std::size_t i = 1; i < end; ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] != '@') continue;
    const std::size_t eq = line.find('=');
    // "@Btn=a%$%b" gives ("Btn", "a=b"), and "@Btn" alone gives ("Btn", "").
    if (eq == std::string::npos)
      read.objects.emplace_back(line.substr(1), "");
    else
      read.objects.emplace_back(line.substr(1, eq - 1), DecodeTemplateValue(line.substr(eq + 1)));
  }
  // Objects and the macro are read before the style, so a faulty style keeps them and leaves the
  // keys below unset.
  read.macro = key("macro");
  if (const auto style = key("style")) {
    int value = 0;
    if (!TryStrToInt(Trim(*style), value)) {
      // What was read before the faulty key stands; the rest is not read.
      read.styleError = true;
      read.styleText = *style;
      block = std::move(read);
      return true;
    }
    // An integer outside 0..3, such as 7, leaves the style unset and is not an error.
    if (value >= 0 && value <= 3) read.style = value;
  }
  read.window = key("fenetre");
  read.screen = key("fond");
  read.margin = ReadFlag(key("marge"));
  read.contents = ReadFlag(key("matiere"));
  read.compile = ReadFlag(key("compile"));
  read.keyword = ReadFlag(key("keyword"));
  block = std::move(read);
  return true;
}

std::vector<std::string> RemoveTopicBlock(const std::vector<std::string>& lines) {
  const std::size_t end = BlockEnd(lines);
  if (end == 0) return lines;
  // The result starts just after the end marker, so a text that is only a block gives no lines.
  return {lines.begin() + static_cast<std::ptrdiff_t>(end) + 1, lines.end()};
}

std::vector<std::string> BuildTopicBlock(const TTopicBlockSource& source) {
  std::vector<std::string> lines{kTopicBlockStart};
  for (auto it = source.objects.rbegin(); it != source.objects.rend(); ++it)
    lines.push_back("@" + it->first + "=" + EncodeTemplateValue(it->second));
  lines.push_back(std::string("compile=") + (source.compile ? "1" : "0"));
  lines.push_back("marge=" + IntToStr(source.margin));
  lines.push_back(std::string("matiere=") + (source.contents ? "1" : "0"));
  // Without a screen name there is no "fond" line, and ReadTopicBlock then leaves the screen
  // unset.
  if (!source.screen.empty()) lines.push_back("fond=" + source.screen);
  lines.push_back("style=" + IntToStr(source.style));
  lines.push_back("fenetre=" + source.window);
  // The macro text stays on its line: a line break would end the block's key.
  lines.push_back("macro=" + ReplaceAll(ReplaceAll(source.macro, "\r\n", " "), "\n", " "));
  lines.push_back(kTopicBlockEnd);
  return lines;
}

TTemplateStoreName TemplateStoreName(const std::string& name, const std::string& extension,
                                     const std::string& projectFolder, const std::string& workFolder,
                                     const std::string& projectName) {
  if (TemplateSectionOfExtension(extension) != "Objet") return {name, name};
  if (!name.empty() && name[0] == '!')
    return {JoinPath(JoinPath(workFolder, kLibraryFolder), name.substr(1) + ".MOJ"), name};
  return {JoinPath(JoinPath(projectFolder, kLibraryFolder), name + ".MOJ"), projectName + "@" + name};
}

std::string PageTemplatePath(const std::string& projectFolder, const std::string& name) {
  return JoinPath(JoinPath(projectFolder, kLibraryFolder), name + ".msp");
}

bool WritePageTemplate(const std::string& projectFolder, const std::string& name, const TPageTemplate& page) {
  // The check comes before any folder or file is made, so a blank name changes nothing on disk.
  if (Trim(name).empty()) return false;
  ForceFolder(JoinPath(projectFolder, kLibraryFolder));
  TIniFile32 ini(PageTemplatePath(projectFolder, name));
  // The file is made anew (a key of an earlier save under this name, such as
  // "standard" of a topic that is now a popup, would stay otherwise); every
  // key is set in memory and the file written once, whole.
  ini.AutoSave = false;
  ini.Lines.Clear();
  const std::string s;  // the one section of a page template has no name
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  ini.WriteString(s, "matiere", flag(page.propagateContents));
  ini.WriteString(s, "comp", flag(page.propagateCompile));
  ini.WriteString(s, "compr", flag(page.compile));
  ini.WriteString(s, "chm_index", IntToStr(page.indexIcon));
  ini.WriteString(s, "modele", page.templateFile);
  ini.WriteString(s, "Macro", page.macro);
  ini.WriteString(s, "tmatiere", flag(page.contents));
  ini.WriteString(s, "CFond", IntToStr(page.screen));
  ini.WriteString(s, "key", flag(page.keyword));
  ini.WriteString(s, "marge", IntToStr(page.margin));
  // A window number is kept only for a standard topic with standard enabled; a popup, or a topic
  // with standard turned off, writes 0.
  ini.WriteString(s, "win", IntToStr(!page.popup && page.standardEnabled ? page.window : 0));
  ini.WriteString(s, "entete", flag(page.header));
  // This branch runs after "key" and "tmatiere" were written and sets both to "0", so a popup's
  // page template never keeps those flags on.
  if (page.popup) {
    ini.WriteString(s, "popup", "1");
    ini.WriteString(s, "key", "0");
    ini.WriteString(s, "tmatiere", "0");
  } else {
    ini.WriteString(s, "standard", flag(page.standardEnabled));
  }
  ini.EraseSection("ObjetsAssocies");
  for (std::size_t i = 0; i < page.objectNames.size(); ++i)
    ini.WriteString("ObjetsAssocies", "o" + IntToStr(static_cast<long long>(i)), page.objectNames[i]);
  ini.EraseSection("objets");
  // Values are encoded so that an "=" or a line break cannot split or end the ini line.
  for (const auto& [objectName, value] : page.objects) ini.WriteString("objets", objectName, EncodeTemplateValue(value));
  // With AutoSave off, nothing has reached the file before this single write of all the keys set
  // above.
  ini.UpdateFile();
  return true;
}
