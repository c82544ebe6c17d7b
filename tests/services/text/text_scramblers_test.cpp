// Passwords scrambled for the application INI.
#include <gtest/gtest.h>

#include <string>

#include "services/text/text_scramblers.h"

namespace {

TEST(TextScramblers, EveryByteComesBackAndTheTextIsHexadecimal) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string scrambled = EncryptText(all);
  ASSERT_EQ(scrambled.size(), 512u);
  EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(DecryptText(scrambled), all);
  EXPECT_EQ(EncryptText("abc").size(), 6u);
  EXPECT_NE(EncryptText("abc").substr(0, 2), TCryptText::ToHex("a")) << "not the text in clear";
  EXPECT_EQ(EncryptText(""), "");
}

}  // namespace
