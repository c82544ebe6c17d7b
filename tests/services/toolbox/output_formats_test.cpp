// The readable list of the output formats a topic is left out of.
#include <gtest/gtest.h>

#include "services/toolbox/output_formats.h"

namespace {

TEST(OutputFormats, TheExcludedFormatsReadForPeople) {
  const struct {
    const char* text;
    const char* described;
  } cases[] = {
      {"_PDF_", "pdf"},
      {"_HTML_ _PDF_", "html et pdf"},
      {"_HLP_ _HTML_ _HTMLHELP_ _TXT_", "hlp, html, htmlhelp et txt"},
      {"_RTF_WORD_", "rtf"},
      {"_HTMLHELP_", "htmlhelp"},
      {"rien", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeOutputFormats(c.text), c.described) << c.text;
  EXPECT_TRUE(IsOutputFormatSymbol("_pdf_"));
  EXPECT_FALSE(IsOutputFormatSymbol("_HLP31_"));
  EXPECT_FALSE(IsOutputFormatSymbol("_RTF_WORD_"));
}

}  // namespace
