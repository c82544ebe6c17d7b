#pragma once
// Menus and lists of topics in their published form: a menu file becomes a
// JavaScript array that the menu script draws, a list file becomes topic
// markup made of web codes.
#include <string>
#include <vector>

class TxdataNode;

// The outline as an automatic menu reads it. Lines count from 1 (the
// project); topics are the lines 2 and on.
class TMenuOutline {
 public:
  virtual ~TMenuOutline() = default;
  virtual int Count() = 0;
  virtual int Level(int line) = 0;
  virtual std::string Title(int line) = 0;
  // The topic is listed in the contents and published.
  virtual bool InContents(int line) = 0;
  // A heading topic has no page: its entry links nowhere.
  virtual bool IsHeading(int line) = 0;
  // The file name (without folder) of the line's page.
  virtual std::string PageFile(int line) = 0;
};
// The open project's outline (every topic counted in the contents).
TMenuOutline& ProjectMenuOutline();

// The outline lines of the topic titled so and of the next entry at its
// level (past the outline when none); 0 and 0 for a title not in it.
void MenuOutlineRange(TMenuOutline& outline, const std::string& title, int& first, int& last);

// The name of the menu's array: the file name without extension, made a
// JavaScript identifier (letters, digits, "_" and "$"; "_" in front of a
// leading digit).
std::string MenuArrayName(const std::string& menuFile);
// The text between single quotes of a JavaScript string.
std::string JavaScriptString(const std::string& text);

// The lines of the menu array of the loaded menu (root element `menu`) with
// CR LF. `first` and `last` are outline lines for a menu built from the
// outline ("auto" "true"): the topic including the menu and the next entry
// at its level. An icon's picture is copied beside `path` under its output
// name; nothing is written elsewhere.
std::string MenuScriptText(const TxdataNode& menu, int first, int last, const std::string& path,
                           const std::string& menuFile, TMenuOutline& outline);
// Writes that text to `path`.
void WriteMenuScript(const TxdataNode& menu, int first, int last, const std::string& path,
                     const std::string& menuFile, TMenuOutline& outline);
void WriteMenuScript(const TxdataNode& menu, int first, int last, const std::string& path,
                     const std::string& menuFile);

// True the first time a menu file is asked for since the last
// ForgetWrittenMenus (the compile state's reset): its array and theme are
// written then.
bool FirstMenuUse(const std::string& menuPath);
void ForgetWrittenMenus();

// The markup of a loaded list file (root element `list`).
std::string ListToMarkup(const TxdataNode& list, const std::string& listFile);
