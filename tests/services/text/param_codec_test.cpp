/*
 * Tests the parameter codec both ways. Encoding writes =, comma, double quote, angle brackets, CR
 * and LF as percent codes, turns the & that opens an entity into %, and masks the word class as
 * _lass. Decoding restores the text, and its inline variant leaves line breaks and entities
 * encoded.
 */
#include "services/text/param_codec.h"

#include <gtest/gtest.h>

TEST(ParamCodec, EncodeTable) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"a=b,c", "a%61b%44c"},
      {"class=\"x\"", "_lass%61%34x%34"},
      {"CLASS=1 Class=2", "_lass%611 _lass%612"},
      {"<b>&lt;i&gt;", "%60b%62%lt;i%gt;"},
      {"l1\r\nl2", "l1%13%10l2"},
      {"100% & more", "100% & more"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Re-encoding works only because nothing the encoder writes is encoded again: %61 keeps its
    // percent sign and _lass no longer reads as class.
    EXPECT_EQ(EncodeParamValue(c.plain), c.encoded) << c.plain;
    // Encoding what is already encoded changes nothing.
    EXPECT_EQ(EncodeParamValue(c.encoded), c.encoded) << c.plain;
  }
}

TEST(ParamCodec, DecodeReversesInOrder) {
  for (const char* plain : {"a=b,c", "class=\"x\" id=\"y\"", "<p>&lt;&gt;</p>", "l1\r\nl2", "x,y=z\"w\"", "_lass"}) {
    EXPECT_EQ(DecodeParamValue(EncodeParamValue(plain)), plain) << plain;
  }
  // "_lass=" comes back as "class=" whatever its letter case.
  EXPECT_EQ(DecodeParamValue("_LASS%61k"), "class=k");
  EXPECT_EQ(DecodeParamValue("Class=k"), "Class=k");
}

TEST(ParamCodec, InlineKeepsLineBreaksAndEntitiesEncoded) {
  EXPECT_EQ(DecodeParamValueInline("a%13%10b%lt;c%gt;%61%44%60%62%34_lass%61"), "a%13%10b%lt;c%gt;=,<>\"class=");
  EXPECT_EQ(DecodeParamValue("a%13%10b%lt;c%gt;"), "a\r\nb&lt;c&gt;");
}
