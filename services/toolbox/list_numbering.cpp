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

int RomanToInt(const std::string& text) {
  int sum = 0, pending = 0;
  for (char c : text) {
    int value = 0;
    switch (c) {
      case 'M': value = 1000; break;
      case 'D': value = 500; break;
      case 'C': value = 100; break;
      case 'L': value = 50; break;
      case 'X': value = 10; break;
      case 'V': value = 5; break;
      case 'I': value = 1; break;
      default: return sum + pending;
    }
    // A smaller letter before a larger one is taken off it ("IV" 4).
    if (pending < value) value -= pending;
    else sum += pending;
    pending = value;
  }
  return sum + pending;
}

std::string IntToLetters(int number) {
  std::string out;
  // Bijective base 26, lowest place first, so that a label starts with the
  // letter of its place in a run of 26.
  while (number > 0) {
    --number;
    out += static_cast<char>('a' + number % 26);
    number /= 26;
  }
  return out;
}
