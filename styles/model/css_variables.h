#pragma once
// CSS variables and themes. A project names values once ("name=value" lines in
// its variables text) and style sheets refer to them as "@name@"; a theme is a
// named set of overrides, one of which may be active. References stay in the
// sheets the author edits and are replaced when a sheet is written for
// publication, when the style-sheet model answers a query and when the editors
// draw previews.
//
// A value is, by its form: a colour ("#RGB", "#RRGGBB" or a system colour
// name), written back in hash form; a computed length ":name+10%",
// ":name*1.5", ":2*name" (operators + - * /); a derived colour
// ":name>kind,step" (kinds 1-3 lighter, 4-6 darker, step 0-64); anything else
// is used as written.
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// The project variables that hold the variables and the themes.
inline constexpr const char* kCssVariablesName = "VARS_CSS";      // the variables text
inline constexpr const char* kThemeNamesName = "THEME_NAMES";     // one theme name a line
inline constexpr const char* kActiveThemeName = "THEME_ACTIF";    // empty: no theme active
inline constexpr const char* kThemePrefix = "THEME_";             // + theme name: its overrides
inline constexpr const char* kCssVariablesPathName = "PATH_VARS_CSS";  // last import/export folder
inline constexpr const char* kThemePathName = "PATH_THEME";

// How the variables code reaches the open project. The project level
// implements it; until one is installed (SetCssProjectLink) the answers are
// those of no project open: no variable, no active theme.
class TCssProjectLink {
 public:
  virtual ~TCssProjectLink() = default;
  // The project variable of that name, unescaped; "" when absent.
  virtual std::string GetProjectVariable(const std::string& name) { return std::string(); }
  // The active theme's name; "" when none is active.
  virtual std::string GetActiveTheme() { return std::string(); }
};
// The installed link, else the one of no project.
TCssProjectLink& CssProjectLink();
// Installs a link (nullptr puts the default back); not owned.
void SetCssProjectLink(TCssProjectLink* link);

// The variables text with the active theme applied: each theme line sets the
// variable of its name (appended when new, removed by an empty value). Lines
// "name=value" in the variables' order.
void BuildEffectiveCssVariables(const std::string& variablesText, TStringList& list);

// Every "@name@" (name without regard to case) replaced by the value of its
// variable under the active theme; references to unknown names stay. The
// variables apply in list order, so a reference inside a value is replaced
// when its variable comes later in the list and stays when it came earlier.
// A text without "@" comes back unchanged and the project is not read.
// One pass over the text whatever the number of variables.
std::string SubstituteCssVariables(std::string_view text, const std::string& variablesText);

// ":name op number[%]" or ":number op name" over the "name=value" lines: the
// length with two decimals (".00" dropped) and the variable's unit; "" when the
// expression, the variable, its unit or a number is missing. Decimal point ".".
std::string ComputeCssVariable(const TStringList& variables, const std::string& value);
// ":name>kind,step": the shaded colour of the variable in hash form; "" without
// kind or step. A missing variable shades black.
std::string DeriveCssColor(const TStringList& variables, const std::string& value);
// The colour of a colour text or of a reference "@name@" under the active
// theme (a derived value evaluated, another computed value black).
TColor ResolveCssColor(const std::string& variablesText, const std::string& text);

// Variables and theme files: plain "name=value" lines, CR LF ends. The name
// given keeps its folder and gets the extension ".css.var".
std::string CssVarFilePath(std::string_view path);
// Writes the text under CssVarFilePath(path) (folder created, write errors
// ignored) and returns that path.
std::string SaveCssVarFile(std::string_view path, std::string_view text);
// The file's lines; "" when it does not exist.
std::string LoadCssVarFile(std::string_view path);

// What, besides the variables text, substituted values depend on: the active
// theme, its overrides and the region colours. Two equal answers mean that a
// value substituted earlier is still right.
std::string CurrentCssThemeState();
