/*
 * Scrambles text into upper-case hexadecimal and back with a running 16-bit key, and writes a text
 * as three-digit groups under a key sum. EncryptText and DecryptText pair the fixed start with
 * SystemScrambler's key words; a text comes back only under the same start, Multiplier and Addend
 * it was scrambled with.
 */
#include "services/text/text_scramblers.h"

#include <QByteArray>

#include "platform/vcl/sysutils.h"

namespace {
constexpr std::uint16_t kStart = 0x2A17;
constexpr std::uint32_t kMultiplier = 0x7F4B;
constexpr std::uint32_t kAddend = 0x1D3C;

// These key words replace the class defaults, and both EncryptText and DecryptText build their
// scrambler here, so the two always agree.
TCryptText SystemScrambler() {
  TCryptText crypt;
  crypt.Multiplier = kMultiplier;
  crypt.Addend = kAddend;
  return crypt;
}
}  // namespace

std::string TCryptText::Encrypt(const std::string& text, std::uint16_t start) const {
  std::uint16_t key = start;
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // The key advances from the scrambled byte c, not the plain one, because that is the byte
    // Decrypt has in hand. With the start 0x2A17 the first XOR uses 0x2A: "A" (0x41) becomes 0x6B,
    // written "6B".
    const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(ch) ^ (key >> 8));
    out += static_cast<char>(c);
    key = static_cast<std::uint16_t>((static_cast<std::uint32_t>(key + c) * (Multiplier & 0xFFFF) + (Addend & 0xFFFF)) &
                                     0xFFFF);
  }
  return ToHex(out);
}

std::string TCryptText::Decrypt(const std::string& hex, std::uint16_t start) const {
  const std::string bytes = FromHex(hex);
  std::uint16_t key = start;
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<std::uint8_t>(ch);
    out += static_cast<char>(c ^ (key >> 8));
    key = static_cast<std::uint16_t>((static_cast<std::uint32_t>(key + c) * (Multiplier & 0xFFFF) + (Addend & 0xFFFF)) &
                                     0xFFFF);
  }
  return out;
}

std::string TCryptText::ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::string TCryptText::FromHex(const std::string& text) {
  std::string out;
  // Reads two characters at a time; a pair that trims to nothing is skipped, and "$" in front
  // makes StrToInt read the pair as hexadecimal.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const std::string pair = TrimRight(text.substr(i, 2));
    if (pair.empty()) continue;
    out += static_cast<char>(StrToInt("$" + pair) & 0xFF);
  }
  return out;
}

std::string EncryptText(const std::string& text) { return SystemScrambler().Encrypt(text, kStart); }

std::string DecryptText(const std::string& hex) { return SystemScrambler().Decrypt(hex, kStart); }

std::string ScrambleKeySum(const std::string& text, const std::string& key, bool digitsOnly) {
  unsigned keySum = 0;
  for (const char ch : key) keySum += static_cast<std::uint8_t>(ch);
  std::string digits;
  digits.reserve(text.size() * 3);
  for (const char ch : text) {
    // Always three digits, so that a reader cuts the string back into bytes.
    const unsigned n = (static_cast<std::uint8_t>(ch) + keySum) % 1000;
    digits += static_cast<char>('0' + n / 100);
    digits += static_cast<char>('0' + n / 10 % 10);
    digits += static_cast<char>('0' + n % 10);
  }
  if (digitsOnly) return digits;
  return QByteArray(digits.data(), static_cast<qsizetype>(digits.size())).toBase64().toStdString();
}
