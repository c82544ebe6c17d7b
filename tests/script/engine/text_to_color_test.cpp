// Colour texts of scripts and settings: CSS variables, hash and dollar forms,
// the class library's names, and texts that are none of them.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "script/engine/text_to_color.h"
#include "styles/model/css_variables.h"

namespace {

TEST(TextToColor, EveryForm) {
  class TVariables : public TCssProjectLink {
   public:
    std::string GetProjectVariable(const std::string& name) override {
      return name == kCssVariablesName ? "fond=#00FF00\r\ntexte=#123" : "";
    }
  } project;
  TInstalled<TCssProjectLink> installed(CssProjectLink, SetCssProjectLink, &project);
  const struct {
    const char* text;
    TColor colour;
  } cases[] = {
      {"@fond", RGB(0, 255, 0)}, {"@texte@", RGB(0x11, 0x22, 0x33)}, {"@absent", clBlack},
      {"#FF0000", RGB(255, 0, 0)}, {"$FF0000", RGB(0, 0, 255)}, {"clRed", clRed}, {"12", 12},
      {"#GG0000", clBlack},       {"#12", clBlack},                {"$0000FF", 255},
      {"$zz", clBlack},           {" clBtnFace ", clBtnFace},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToColor(c.text), c.colour) << c.text;
  // A text that is no colour at all is an error for the caller to handle.
  for (const char* bad : {"rouge", "", "12a"}) EXPECT_THROW(TextToColor(bad), EConvertError) << bad;
}

}  // namespace
