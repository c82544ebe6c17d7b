// Passwords scrambled for the application INI.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/text/text_scramblers.h"

namespace {

TEST(TextScramblers, EveryByteComesBackAndTheTextIsHexadecimal) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Each byte becomes two upper-case hex digits, so 256 bytes give 512 characters and empty text
  // gives empty text.
  const std::string scrambled = EncryptText(all);
  ASSERT_EQ(scrambled.size(), 512u);
  EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(DecryptText(scrambled), all);
  EXPECT_EQ(EncryptText("abc").size(), 6u);
  // The first pair differs from the plain hex of a, so the bytes are changed before being written
  // as hex.
  EXPECT_NE(EncryptText("abc").substr(0, 2), TCryptText::ToHex("a")) << "not the text in clear";
  EXPECT_EQ(EncryptText(""), "");
}

TEST(TextScramblers, StoredPasswordsKeepTheirFormat) {
  // Settings already written must still read back: the format is fixed.
  EXPECT_EQ(EncryptText("motdepasse"), "4747E3D556A1F27BF9E0");
  EXPECT_EQ(DecryptText("4747E3D556A1F27BF9E0"), "motdepasse");
  // Lower-case digits and a trailing blank of the last pair read as well.
  EXPECT_EQ(DecryptText("4747e3d556a1f27bf9e0"), "motdepasse");
  EXPECT_EQ(DecryptText("4747E3D556A1F27BF9E0 "), "motdepasse") << "an odd last character is ignored";
}

TEST(TextScramblers, NonHexadecimalTextRaisesTheConversionError) {
  for (const char* bad : {"4G", "ZZ00", "12 x", "-1", "0x"}) {
    // A pair that is not two hex digits raises the conversion error rather than giving a partial
    // text.
    EXPECT_THROW(DecryptText(bad), EConvertError) << bad;
  }
}

// Cuts the digits of ScrambleKeySum back into bytes, as the script delivered
// with protected pages does.
std::string Unscramble(const std::string& digits, const std::string& key) {
  unsigned keySum = 0;
  for (const char ch : key) keySum += static_cast<unsigned char>(ch);
  std::string out;
  for (std::size_t i = 0; i + 3 <= digits.size(); i += 3) {
    const int n = std::stoi(digits.substr(i, 3));
    // The key sum modulo 1000 is subtracted from each three-digit group, and 1000 is added before
    // the last modulo so a negative difference lands in 0 to 999: 231 - (8 × 122 = 976) = -745,
    // which gives 255.
    out += static_cast<char>(((n - static_cast<int>(keySum % 1000)) % 1000 + 1000) % 1000);
  }
  return out;
}

TEST(TextScramblers, ScrambleKeySumWritesThreeDigitsPerByte) {
  struct Case {
    std::string text, key, digits;
  };
  const std::string key97(1, 'a');  // 97
  const std::vector<Case> cases = {
      {"A", "", "065"},
      {"A", key97, "162"},
      {std::string(1, '\x05'), "", "005"},  // below 10: two zeros in front
      {"*", "", "042"},
      {std::string(1, '\xFF'), "zzzzzzzz", "231"},  // 255 + 976 = 1231: mod 1000
      {"", "cle", ""},
  };
  for (const Case& c : cases) {
    const std::string digits = ScrambleKeySum(c.text, c.key, true);
    EXPECT_EQ(digits, c.digits) << c.text << " / " << c.key;
    const std::string b64 = ScrambleKeySum(c.text, c.key, false);
    // The base64 form carries the same digit string, so "065" for A with no key encodes as MDY1.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(b64)).toStdString(), c.digits);
  }
  EXPECT_EQ(ScrambleKeySum("A", "", false), "MDY1");
}

TEST(TextScramblers, ScrambledPageDigitsCutBackIntoTheText) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // A key of 40 bytes of 254 sums to 10160, which leaves 160 after the modulo, so long keys are
  // checked too.
  for (const std::string& key : {std::string(), std::string("mot de passe"), std::string(40, '\xFE')}) {
    const std::string digits = ScrambleKeySum(all, key, true);
    ASSERT_EQ(digits.size(), all.size() * 3) << key;
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(Unscramble(digits, key), all) << key;
  }
}

}  // namespace
