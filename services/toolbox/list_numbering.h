#pragma once
// Numbers of list items written as Roman numerals or letters.
#include <string>

// Capital Roman numerals; empty for 0, negative numbers and 4000 and above.
std::string IntToRoman(int number);
// 1 to 26 give "a" to "z"; 27 gives "aa", 28 "ab", and so on; empty below 1.
std::string IntToLetters(int number);
