#pragma once
// Topic templates without a window: the registry of the template library
// ("MODELES.VRN/modeles.ini" of the work folder), the topic-properties block a
// template may start with, the names the naming and selection dialogs work
// out, and the page template (".msp") that the topic properties dialog saves.
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The three kinds of template and their registry sections: ".MRS" "Standard",
// ".MRP" "Popup", anything else "Objet".
std::string TemplateSectionOfExtension(const std::string& extension);
std::string TemplateExtensionOfSection(const std::string& section);

// The registry file: the work folder's "MODELES.VRN/modeles.ini".
std::string TemplateRegistryPath(const std::string& workFolder);

// The keys of a section with their descriptions, in file order (section names
// compared without regard to case; an absent file gives nothing).
std::vector<std::pair<std::string, std::string>> ReadTemplateRegistrySection(const std::string& workFolder,
                                                                             const std::string& section);

// The description of a template: the name is cut after a "!", the key is
// looked up without regard to case; for "Objet" an empty result tries
// project name + "@" + name too. '' when there is none.
std::string GetTemplateCaption(const std::string& workFolder, const std::string& name, const std::string& section,
                               const std::string& projectName);

// A template's name from the description the user typed: spaces and control
// characters trimmed, then "/", "\", "*", "?" and ":" removed; "!" in front
// for an object template for all projects.
std::string TemplateNameFromDescription(const std::string& description, bool global);

// One line of the template chooser: what the list shows and the key or path behind it.
struct TTemplateChoice {
  std::string shown;
  std::string key;
};
// The lines of the chooser for a section: the script templates (file names
// holding ".tvr") of the project's "SCRIPT" folder, then of the work folder's
// "SYSTEM.VRN/SCRIPT", each by its file name with its full path behind it; then
// the section's keys with a description (for "Objet" only those of this
// project, "name@...", and those without "@").
std::vector<TTemplateChoice> ListTemplateChoices(const std::string& section, const std::string& projectFolder,
                                                 const std::string& workFolder, const std::string& projectName);
// What choosing a line returns: the key after its first "@", or the whole key.
std::string ChosenTemplateName(const std::string& key);

// The library file of an object-template name: up to and including a "!" is
// dropped; a part after the first "@" is a file of the project's
// "MODELES.VRN", otherwise the rest is a file of the work folder's.
std::string ResolveObjectTemplatePath(const std::string& name, const std::string& projectFolder,
                                      const std::string& workFolder);

// Values of the properties block and of the page template: CR LF (or a lone
// CR or LF) -> "%13%10", "=" -> "%$%", and "%" itself -> "%37%" so that a
// value which already holds one of these codes comes back as it was written.
std::string EncodeTemplateValue(const std::string& value);
// One pass from the left: "%37%" -> "%", "%$%" -> "=", "%13%10" -> CR LF; any
// other "%" stays.
std::string DecodeTemplateValue(const std::string& text);

inline constexpr const char* kTopicBlockStart = "**PROPRIETES RUBRIQUE**";
inline constexpr const char* kTopicBlockEnd = "**FIN PROPRIETES RUBRIQUE**";

// What a topic-properties block says. A field left unset was absent (or,
// after a faulty "style", not read).
struct TTopicBlock {
  std::vector<std::pair<std::string, std::string>> objects;  // "@name=value" lines, values decoded
  std::optional<std::string> macro;
  std::optional<int> style;           // 0..3 only; another integer is ignored
  bool styleError = false;            // "style" empty or not an integer: the keys after it are not read
  std::string styleText;              // the faulty text, for the message
  std::optional<std::string> window;  // "fenetre"
  std::optional<std::string> screen;  // "fond"
  std::optional<bool> margin, contents, compile, keyword;
};
// Reads the block at the head of `lines`. False (and `block` untouched) when
// the first line is not the start marker or no end marker follows: then the
// text holds no block. Keys are looked up, without regard to case, in the
// block's lines only.
bool ReadTopicBlock(const std::vector<std::string>& lines, TTopicBlock& block);
// The lines of a template text (CR LF, CR or LF).
std::vector<std::string> SplitTemplateLines(const std::string& text);
// Drops a leading block (end line included); a text without a whole block is
// returned as it is.
std::vector<std::string> RemoveTopicBlock(const std::vector<std::string>& lines);

// What a template saved from a topic carries.
struct TTopicBlockSource {
  std::vector<std::pair<std::string, std::string>> objects;  // in the topic's order
  bool compile = true;
  int margin = 0;
  bool contents = true;
  std::string screen;   // the screen's name; '' for the standard background
  int style = 1;
  std::string window;
  std::string macro;
};
// The block's lines: start marker, the objects last one first, "compile",
// "marge", "matiere", "fond" (only with a screen), "style", "fenetre", "macro",
// end marker.
std::vector<std::string> BuildTopicBlock(const TTopicBlockSource& source);

// Where a template saved under `name` (as the naming dialog gave it) of the
// kind of `extension` is kept in the project's template store, and the name
// its description is looked up by. A standard or popup template is stored by
// its name. An object template is stored by the path of its library file: a
// name starting with "!" (for all projects) in the work folder's
// "MODELES.VRN", "!" dropped; any other in the project folder's, and its
// description is then the registry's project name + "@" + name.
struct TTemplateStoreName {
  std::string store;
  std::string caption;
};
TTemplateStoreName TemplateStoreName(const std::string& name, const std::string& extension,
                                     const std::string& projectFolder, const std::string& workFolder,
                                     const std::string& projectName);

// The project's own template store, and the topic on show, as saving a
// template reads and writes them. The project level implements it; tests
// give their own.
class TTemplateStore {
 public:
  virtual ~TTemplateStore() = default;
  // The names of the store's templates (its list), one per entry.
  virtual std::vector<std::string> Names() = 0;
  // A template's text; '' when there is none.
  virtual std::string Text(const std::string& name) = 0;
  // Stores a text under the name; a text that is not empty joins the list.
  virtual void SetText(const std::string& name, const std::string& text) = 0;
  virtual std::string ProjectFolder() = 0;  // with a final separator
  virtual std::string ProjectName() = 0;
  virtual std::string WorkFolder() = 0;     // with a final separator
  // What the topic on show gives a template saved from it; false when no
  // topic is on show.
  virtual bool CurrentTopic(TTopicBlockSource& source) = 0;
};

// The page template (".msp") the topic properties dialog saves.
struct TPageTemplate {
  bool propagateContents = false;  // "matiere"
  bool propagateCompile = false;   // "comp"
  bool compile = true;             // "compr"
  int indexIcon = -1;              // "chm_index"
  std::string templateFile;        // "modele"
  std::string macro;               // "Macro"
  bool contents = true;            // "tmatiere"
  int screen = 0;                  // "CFond"
  bool keyword = false;            // "key"
  int margin = 0;                  // "marge"
  int window = 0;                  // "win"
  bool header = false;             // "entete"
  bool popup = false;              // "popup"; a popup writes "key" and "tmatiere" false
  bool standardEnabled = true;     // "standard" (written when not a popup); false keeps "win" at 0
  std::vector<std::string> objectNames;                       // "ObjetsAssocies": o0, o1, ...
  std::vector<std::pair<std::string, std::string>> objects;  // "objets"
};
// The file of a page template: the project's "MODELES.VRN/" + name + ".msp".
std::string PageTemplatePath(const std::string& projectFolder, const std::string& name);
// Writes the page template; an empty (or blank) name writes nothing and
// returns false. Raises what the file system raises.
bool WritePageTemplate(const std::string& projectFolder, const std::string& name, const TPageTemplate& page);
