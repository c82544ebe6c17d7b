#pragma once
// The web output's style sheets as the publication writes them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

class THtmlCss;

// Stand-in: the output sheets are models in memory, one per name, made on
// first use; nothing loads them from the project's sheets, their pictures are
// not copied when they are saved, and the output conditions of the sheets are
// not kept.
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
  // The named sheet (made empty when new).
  THtmlCss& Sheet(const std::string& name);
  void Clear();
  // The project's sheets taken in before a publication.
  // Stand-in: nothing is loaded; the sheets are those the run makes.
  void LoadSheets() {}
  // Writes every sheet but the pages' own (names starting with ".") into
  // `folder` under its name, with variables and theme values substituted;
  // returns the names written.
  // Stand-in: the pictures the sheets name are not copied beside them.
  std::vector<std::string> SaveSheets(const std::string& folder);
  // Whether a sheet of that name was made.
  bool HasSheet(const std::string& name) const { return sheets_.count(name) != 0; }

 private:
  std::map<std::string, std::unique_ptr<THtmlCss>> sheets_;
};

// The output sheets of the publication.
TDefCss& OutputSheets();

// The colours (decimal texts) that the pages of the publication use, each once.
// Stand-in: kept for the run's lifetime; nothing writes them out yet.
TStringList& PublicationUsedColors();

// Copies a picture into the web output's and the HTML Help output's picture
// folders; true when the source exists.
// Stand-in: only tells whether the source exists; nothing is copied.
bool PublishImageToBothOutputs(const std::string& path);
