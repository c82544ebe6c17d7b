#pragma once
// A stand-in for the open project behind the CSS variables: project variables
// in a map, reads counted; region colours and the author's answers that a test
// sets; the previous ones put back at the end of each test.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/html/css_values.h"
#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

class CssProjectTest : public ::testing::Test {
 protected:
  // The region colours of the project's first window; white until set.
  struct TSetRegionColours : TCssRegionColours {
    TColor Scroll = clWhite, Fixed = clWhite;
    TColor ScrollColour() override { return Scroll; }
    TColor FixedColour() override { return Fixed; }
  };
  // The author: gives `Answer` when `Confirms`, else cancels; keeps what was
  // asked as caption|prompt|proposal.
  struct TAuthor : TCssQuestions {
    bool Confirms = false;
    std::string Answer, Asked;
    bool AskClassName(const std::string& caption, const std::string& prompt, std::string& text) override {
      if (!Confirms) return false;
      Asked = caption + "|" + prompt + "|" + text;
      text = Answer;
      return true;
    }
  };

  void SetUp() override {
    savedLink_ = &CssProjectLink();
    savedRegions_ = &CssRegionColours();
    savedQuestions_ = &CssQuestions();
    SetCssProjectLink(&project_);
    SetCssRegionColours(&regions);
    SetCssQuestions(&author);
  }
  void TearDown() override {
    SetCssProjectLink(savedLink_);
    SetCssRegionColours(savedRegions_);
    SetCssQuestions(savedQuestions_);
  }

  std::map<std::string, std::string> vars;
  int reads = 0;
  TSetRegionColours regions;
  TAuthor author;

 private:
  class TMapProject : public TCssProjectLink {
   public:
    explicit TMapProject(CssProjectTest& test) : test_(test) {}
    std::string GetProjectVariable(const std::string& name) override {
      ++test_.reads;
      auto it = test_.vars.find(name);
      return it == test_.vars.end() ? std::string() : it->second;
    }
    std::string GetActiveTheme() override {
      ++test_.reads;
      return test_.vars["THEME_ACTIF"];
    }

   private:
    CssProjectTest& test_;
  };
  TMapProject project_{*this};
  TCssProjectLink* savedLink_ = nullptr;
  TCssRegionColours* savedRegions_ = nullptr;
  TCssQuestions* savedQuestions_ = nullptr;
};
