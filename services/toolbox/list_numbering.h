#pragma once
// Numbers of list items written as Roman numerals or letters.
#include <string>

// Capital Roman numerals; empty for 0, negative numbers and 4000 and above.
std::string IntToRoman(int number);
// The value of capital Roman numerals ("MCMXCIV" 1994), read up to the first
// character that is not one of the seven letters ("IXz" 9, "xiv" 0).
int RomanToInt(const std::string& text);
// 1 to 26 give "a" to "z"; beyond, the letter of (n - 1) modulo 26 comes
// first, followed by the letters of the higher places: 27 "aa", 28 "ba",
// 702 "zz", 703 "aaa". Empty below 1.
std::string IntToLetters(int number);
