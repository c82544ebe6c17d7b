#pragma once
// Small routines on CSS for the publication, the style-sheet and object
// dialogs and the scripts: colour texts, the class names of the project's
// style sheets, editing one rule of them, installing a theme into an output
// sheet, font codes written as CSS and the quick font chooser's class.
//
// The project's style sheets are the values of section "CSS" of the
// project's ".cfg" INI, in key order. What these routines need from higher up
// (the style-sheet model, the open project, the publication's output sheets,
// the author's dialogs) they ask through TCssToolboxLinks, which the
// publication level implements; the default answers as with no project open,
// no publication running and every dialog cancelled.
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// What the quick font dialog gives back when confirmed. A colour of clNone was
// not chosen; a face or size equal to the message-table word for the default
// ("défaut") means "leave as it is".
struct TFastFontChoice {
  std::string FontName;
  std::string FontSize;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  TColor PenColor = clNone;
  TColor BackColor = clNone;
};

class TCssToolboxLinks {
 public:
  virtual ~TCssToolboxLinks() = default;

  // ---- colours
  // "#RGB" / "#RRGGBB" read by the style-sheet model's reader (other lengths
  // give 0); raises EConvertError for a bad digit. Without the model: 0.
  virtual TColor ReadHashColor(const std::string& text) { return 0; }
  // Adds "Color Error : " + text to the current topic's section of the
  // compile log as a topic error, when the project's log is on for the
  // publication under way; otherwise nothing.
  virtual void ReportColorError(const std::string& text) {}

  // ---- the project and its sheets
  virtual std::string ProjectFolder() { return std::string(); }
  // The values of section "CSS" of the project's ".cfg" INI, in key order.
  virtual void ProjectSheetPaths(TStringList& paths) {}
  // The topic on show, and a topic's screen style ("@topic:" + another title
  // for a topic that borrows another's).
  virtual std::string CurrentTopic() { return std::string(); }
  virtual std::string TopicScreenCss(const std::string& title) { return std::string(); }

  // ---- pictures
  // The full path of a picture named in a topic (the picture list's
  // resolution); empty without a project.
  virtual std::string ResolveImagePath(const std::string& name) { return std::string(); }
  // The size of the picture file as the picture loader reads it; 0 by 0 when
  // it cannot be read.
  virtual void PictureSize(const std::string& path, int& width, int& height) { width = height = 0; }

  // ---- editing one rule
  // The declarations of the selector in that sheet file, as stored (no
  // variable substituted); empty when the sheet has no such rule.
  virtual std::string SheetRuleDeclarations(const std::string& path, const std::string& selector) {
    return std::string();
  }
  // The rule editor on a selector; false when cancelled.
  virtual bool AskRuleDeclarations(const std::string& selector, std::string& declarations) { return false; }
  // The text kept in the project history under prefix and name.
  virtual void SaveHistoryVersion(const std::string& prefix, const std::string& name, const std::string& text) {}
  // The selector gets exactly these declarations and the sheet is written
  // back with its variables as they are.
  virtual void ReplaceSheetRule(const std::string& path, const std::string& selector,
                                const std::string& declarations) {}

  // ---- themes and the publication's output sheets
  // The rules merged into the named output sheet and into the global
  // style-sheet model.
  virtual void MergeThemeCss(const std::string& sheet, const std::string& css) {}
  // A theme picture copied into the project's "IMAGES.VRN/" (overwritten,
  // date kept) and published into both web outputs.
  virtual void InstallThemePicture(const std::string& path) {}
  // name=value lines merged into the project's CSS variables, then given to
  // the global style-sheet model.
  virtual void MergeThemeVariables(const std::string& lines) {}

  // ---- fonts
  // "face,size,colour,styles" of the global model's classes; "-,-,-,-" when none sets anything.
  virtual std::string ClassesToFontParams(const std::string& classes) { return "-,-,-,-"; }
  // One declaration of a selector of a named output sheet.
  virtual void SetOutputCssValue(const std::string& sheet, const std::string& selector, const std::string& property,
                                 const std::string& value) {}
  // The colour (decimal text) added to the publication's list of used colours when absent.
  virtual void NoteUsedColor(const std::string& decimal) {}
  // The quick font dialog; false when cancelled.
  virtual bool AskFastFont(TFastFontChoice& choice) { return false; }
  // The class of the project's first screen sheet with these name=value
  // declarations (found or added); empty without a project.
  virtual std::string AddCssClass(const TStringList& declarations) { return std::string(); }
};
// The installed links, else those of no project.
TCssToolboxLinks& CssToolboxLinks();
// Installs the links (nullptr puts the default back); not owned.
void SetCssToolboxLinks(TCssToolboxLinks* links);

// ---------------------------------------------------------------- colours
// A CSS colour text as a colour value: "#" forms through the style-sheet
// model's reader, "$" forms as numbers, "", "none" and any text holding
// "transparent" as clNone, the CSS colour names ("red", "navy", any case),
// then the class library's names ("clRed") and numbers. Anything else gives
// 0 and, during a logged publication, the compile-log entry
// "Color Error : " + text.
TColor CssColorToColor(const std::string& text);
// True for "$" followed by six hexadecimal digits (exactly 7 characters).
bool IsHexColorCode(const std::string& text);
// The colour of a CSS colour name (ASCII case ignored); false for another text.
bool CssNamedColor(const std::string& name, TColor& color);

// ---------------------------------------------------------------- sheets
// The media types a style sheet may be given, in the order offered (list cleared first).
void FillCssMediaTypes(TStringList* list);
// The picture size of the first "url(...)" of a CSS value (the name between
// the brackets as written, quotes included); false without "url(" or with
// ")" before it.
bool GetCssUrlImageSize(const std::string& value, int& width, int& height);
// The sorted class names defined in the project's style sheets (and in the
// topic on show's own screen style); list cleared first.
void GetCssClassNames(TStringList* list);
// A sheet path of section "CSS" as a file: as written when it exists, else in
// the project folder, else in its "script/" folder (the last one tried is
// returned even when missing).
std::string ResolveCssSheetPath(const std::string& path);
// Opens the rule editor on the selector of the project sheet that defines it
// (the first sheet when none does); true when the author changed the
// declarations and the sheet was saved (the old text kept in the history).
bool EditCssRule(const std::string& selector);
// Installs a theme of the work folder's "SYSTEM.VRN/CSS/" into an output
// sheet; false, and nothing changed, when the theme has no "css.css".
bool InstallCssTheme(const std::string& sheet, const std::string& theme);
// A font code as CSS: the class it names (nothing written), or empty after
// writing Font-Size, Font-Family and Color for the selector of the output sheet.
std::string FontSpecToCss(const std::string& sheet, const std::string& selector, const std::string& fontSpec);
// The quick font dialog's choice as a class of the project; empty when cancelled.
std::string ChooseFontAsCss();
