#pragma once
// A stand-in for the open project behind the CSS variables: project variables
// in a map, reads counted, and the defaults put back at the end of each test.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/html/css_values.h"
#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

class CssProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLink_ = CssProjectLink();
    savedRegions_ = CssRegionColours();
    savedAsk_ = CssAskClassName();
    CssProjectLink().GetProjectVariable = [this](const std::string& name) {
      ++reads;
      auto it = vars.find(name);
      return it == vars.end() ? std::string() : it->second;
    };
    CssProjectLink().GetActiveTheme = [this] {
      ++reads;
      return vars["THEME_ACTIF"];
    };
  }
  void TearDown() override {
    CssProjectLink() = savedLink_;
    CssRegionColours() = savedRegions_;
    CssAskClassName() = savedAsk_;
  }

  std::map<std::string, std::string> vars;
  int reads = 0;

 private:
  TCssProjectLink savedLink_;
  TCssRegionColours savedRegions_;
  TCssAskText savedAsk_;
};
