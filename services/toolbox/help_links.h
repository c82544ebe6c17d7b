#pragma once
// The program's own link schemes in its embedded browsers: "vadude:" opens a
// page of the program's help, "vrscript:" the compiled help of a script.
#include <string>

// The browsers call it with every link they intercept. False when the upper-
// cased link holds neither "VADUDE:" nor "VRSCRIPT:" (the browser then goes
// on normally); true otherwise, whatever was done:
// - "vadude:" (any case) and a name: the help page of that name, the names
//   "CONTENU-PARTAGE", "OBJET-ASSOCIE", "CSS", "SEARCH" and "KEY" (any case)
//   standing for fixed pages;
// - "vrscript:" (any case) and a name: the file of that name with ".chm" in
//   the work folder's "SYSTEM.VRN/SCRIPT/", opened with its program when it
//   exists. The name must be a plain file name (letters, digits, "_", "-",
//   "."; no ".."): a link may come from any page, and must not reach a file
//   elsewhere.
bool HandleHelpLink(const std::string& link);

// True for a name that "vrscript:" links may use.
bool IsPlainScriptHelpName(const std::string& name);

// How a script's help file is opened; the default starts it with its
// program (ShellOpenProcess). Tests install their own.
class THelpFileOpener {
 public:
  virtual ~THelpFileOpener() = default;
  virtual void OpenHelpFile(const std::string& file);
};
THelpFileOpener& HelpFileOpener();
// Installs the opener (nullptr puts the default back); not owned.
void SetHelpFileOpener(THelpFileOpener* opener);
