#pragma once
// The web output's style sheets as the publication writes them: the
// project's sheets loaded at the start of a run, the rules that pages,
// renderers and scripts add while the run lasts, the link lines each page
// gets and the sheets (with their pictures) saved into the output at the end.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/classes.h"

class THtmlCss;

// One of the project's style sheets as its settings give it.
struct TProjectStyleSheet {
  std::string Path;              // a file name alone lies in the project folder
  std::string Medium;            // "" for "screen"
  std::string BrowserCondition;  // conditional comment, such as "lt IE 7"
  std::string Inclusion;         // compile conditions separated by ";"
};

class TDefCss {
 public:
  TDefCss();
  ~TDefCss();
  TDefCss(const TDefCss&) = delete;
  TDefCss& operator=(const TDefCss&) = delete;

  // Merges the rules into the named sheet.
  void MergeCssText(const std::string& sheet, const std::string& css);
  // Sets the property of the selector in the named sheet; an empty value removes it.
  void SetCssValue(const std::string& sheet, const std::string& selector, const std::string& value,
                   const std::string& property);
  // The named sheet (made empty when new, after the sheets already held).
  // Names are compared without regard to case; the first spelling is kept.
  THtmlCss& Sheet(const std::string& name);
  // Forgets every sheet, link, condition and medium.
  void Clear();

  // Takes in the project's sheets, walking the list from its end so that the
  // held order follows it; names starting with "." are skipped, a path
  // without a folder lies in `projectFolder`, and a sheet already held (by
  // file name) is kept as it is. Each sheet's medium and conditions are kept
  // for its link line.
  void LoadSheets(const std::vector<TProjectStyleSheet>& sheets, const std::string& projectFolder);

  // Records that pages link the sheet with the medium ("" medium: "screen").
  void LinkSheet(const std::string& name, const std::string& medium);
  // True when a held sheet (not a page's own) has the name, ignoring case,
  // and no recorded medium or the same medium.
  bool IsLinked(const std::string& name, const std::string& medium) const;
  void SetBrowserCondition(const std::string& name, const std::string& condition);
  void SetInclusionConditions(const std::string& name, const std::string& conditions);
  // True without inclusion conditions; otherwise every ";"-separated
  // condition must hold for the current output.
  bool IsIncluded(const std::string& name) const;
  // "%s", or the conditional comment around "%s" for a sheet with a browser condition.
  std::string GetConditionFormat(const std::string& name) const;
  // The link lines (each ending with CR LF) of the held sheets, in order,
  // skipping the pages' own sheets, sheets their conditions exclude and
  // sheets `headText` already names.
  std::string GetLinkTags(const std::string& headText) const;
  // "</head>", preceded by the page's style block when it has rules: those of
  // the topic's own sheet ("." + topic name), then those of the sheet "."
  // that the interpreter and the renderers fill for the page being written.
  std::string GetInlineStyle(const std::string& topicName);

  // Writes every sheet but the pages' own (names starting with ".") into
  // `folder` under its name, with variables and theme values substituted,
  // and copies each picture a sheet names beside it, taken from
  // `resolvePicture` (the picture's file name → its path; "" when not
  // found). Returns the sheet names written.
  std::vector<std::string> SaveSheets(const std::string& folder,
                                      const std::function<std::string(const std::string&)>& resolvePicture = {});
  // The pictures the last SaveSheets copied (or tried to), by output name.
  const std::vector<std::string>& ReferencedFiles() const { return referenced_; }
  // Whether a sheet of that name (a path's file name) was made.
  bool HasSheet(const std::string& name) const;
  // The sheets held, in order, with their names as first given.
  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  const std::string& SheetNameAt(int index) const { return sheets_.at(static_cast<std::size_t>(index)).first; }
  THtmlCss& SheetAt(int index) { return *sheets_.at(static_cast<std::size_t>(index)).second; }

 private:
  int IndexOf(const std::string& name) const;
  std::string MediumOf(const std::string& name) const;

  std::vector<std::pair<std::string, std::unique_ptr<THtmlCss>>> sheets_;
  TStringList links_;       // name=medium
  TStringList media_;       // name=medium of the project's settings
  TStringList browser_;     // name=conditional comment condition
  TStringList inclusion_;   // name=conditions
  std::vector<std::string> referenced_;
};

// The output sheets of the publication.
TDefCss& OutputSheets();

// The colours (decimal texts) that the pages of the publication use, each once.
// Stand-in: kept for the run's lifetime; nothing writes them out yet.
TStringList& PublicationUsedColors();
