#pragma once
// Passwords the user gives the system (FTP, page protection) are kept in the
// application INI scrambled into hexadecimal digits, never in clear text.
// This is obfuscation with keys that live in the program, not protection
// against a determined reader.
#include <cstdint>
#include <string>

class TCryptText {
 public:
  // Key words of the running key (the low 16 bits are used).
  std::uint32_t Multiplier = 0xCE6D;
  std::uint32_t Addend = 0x58BF;
  // The scrambled bytes as upper-case hexadecimal text.
  std::string Encrypt(const std::string& text, std::uint16_t start) const;
  // The plain text of such hexadecimal text; EConvertError on a pair that is not hexadecimal.
  std::string Decrypt(const std::string& hex, std::uint16_t start) const;
  static std::string ToHex(const std::string& bytes);
  static std::string FromHex(const std::string& text);
};

// Scrambles with the system's fixed keys: twice as many characters as the
// text, "0" to "9" and "A" to "F"; empty for an empty text.
std::string EncryptText(const std::string& text);
std::string DecryptText(const std::string& hex);

// The text of a protected page as digits under the page-protection password,
// for the script delivered with the pages to restore in the browser: each
// byte b becomes (b + the sum of the key's bytes) mod 1000 written with three
// digits; with `digitsOnly` clear the digit string is given in Base64
// (standard alphabet, "=" padding). Obfuscation, not protection.
std::string ScrambleKeySum(const std::string& text, const std::string& key, bool digitsOnly);
