// Any bytes as a style sheet (and, before a first NUL byte, as a variables
// text): parsing in every mode, queries, edits with undo, writing with and
// without substitution never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string variables, text = input;
  if (std::size_t nul = input.find('\0'); nul != std::string::npos) {
    variables = input.substr(0, nul);
    text = input.substr(nul + 1);
  }
  // A project whose theme "t" is active and overrides with the first half of the variables.
  static struct TThemedProject : TCssProjectLink {
    std::string theme;
    std::string GetActiveTheme() override { return "t"; }
    std::string GetProjectVariable(const std::string& name) override {
      return name == "THEME_t" ? theme : std::string();
    }
  } project;
  SetCssProjectLink(&project);
  project.theme = variables.substr(0, variables.size() / 2);

  THtmlCss css;
  css.SetVariablesText(variables);
  css.AddText(text);
  css.MergeText(text);
  std::string written = css.GetText();

  TStringList names, values;
  std::string selector;
  for (int i = 0; i < css.GetCount() && i < 16; ++i) {
    css.GetEntryLists(i, names, selector, values);
    css.GetEntryDeclarationsThemed(i);
    for (int k = 0; k < names.Count() && k < 4; ++k) {
      css.GetPropertyValue(selector, names[k]);
      css.GetPropertyValue(selector, names[k]);
      THtmlCss::CssFontSizeToPoints(values[k]);
      THtmlCss::CssSizeToPixels(100, values[k]);
    }
    css.GetRuleDeclarations(selector);
    css.ClassesToFontParams(selector);
    css.GetListBulletMarkup(selector);
    TFont font;
    css.ApplyClassToFont(selector, &font);
  }
  if (css.GetCount() > 0) {
    css.SetDeclaration(css.GetRuleText(0), "color", "@c@|blue");
    css.AddDeclaration(css.GetRuleText(0), "color", "red");
    css.DeleteRule(css.GetCount() / 2);
    css.SetRuleText(0, text.substr(0, 16));
    css.Undo();
    css.Undo();
  }
  SubstituteCssVariables(css.GetText(), variables);
  css.ReparseWithTextReplacing(written);

  THtmlCss again;
  again.AddText(written);
  again.GetText();
  return 0;
}
