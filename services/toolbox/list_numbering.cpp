#include "services/toolbox/list_numbering.h"

std::string IntToRoman(int number) {
  if (number <= 0 || number >= 4000) return {};
  static const char* const thousands[] = {"", "M", "MM", "MMM"};
  static const char* const hundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
  static const char* const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  static const char* const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  return std::string(thousands[number / 1000]) + hundreds[number / 100 % 10] + tens[number / 10 % 10] +
         units[number % 10];
}

std::string IntToLetters(int number) {
  std::string out;
  // Bijective base 26: the letters of a spreadsheet's column names, in lower case.
  while (number > 0) {
    --number;
    out.insert(out.begin(), static_cast<char>('a' + number % 26));
    number /= 26;
  }
  return out;
}
