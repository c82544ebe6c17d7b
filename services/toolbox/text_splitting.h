#pragma once
// Small cuts of plain texts and of markup codes for the dialogs, the index
// and the scripts: characters removed, a text in three parts, the words of a
// text, "url:" references, the field chooser's codes and the arguments of the
// picture and font codes.
#include <cstdint>
#include <string>

#include "platform/vcl/classes.h"

// The text without any of the characters of `chars` (case counts).
std::string RemoveChars(const std::string& text, const std::string& chars);
// Cut at the separator: the text before the first one, the text between the
// first and the second, and the rest; missing parts are empty. The outputs
// come in the order first, third, second.
void SplitInThree(const std::string& text, char separator, std::string& first, std::string& third,
                  std::string& second);
// Adds the words of the text to the list and returns its new count. Words are
// cut at blanks, line ends and punctuation; apostrophes stay inside words; a
// hyphen joins the two parts of a word, also across a line end ("mot-" CR LF
// "clé" gives "motclé").
int SplitWords(const std::string& text, TStringList* list);
// "url:" + before + "@" + after: true and the two parts; otherwise false and
// both parts are the text itself.
bool SplitUrlReference(const std::string& text, std::string& before, std::string& after);
// The field code of a line of the field chooser (from 0); empty for a negative index.
std::string GetFieldCodeForIndex(int index);
// The full path of the picture of a "<<BMP(...)>>" code (its second
// argument); empty for another code.
std::string GetBmpTagImagePath(const std::string& code);
// The font specification and the text of a "<<FNT(spec:text)>>" code; for
// another code an empty specification and the code's trimmed content.
void SplitFntTag(const std::string& code, std::string& fontSpec, std::string& text);

// ---------------------------------------------------------------- bits of a byte
// The bit number is taken modulo 32; bits 8 to 31 do not exist in a byte, so
// setting or clearing them changes nothing and testing them answers false.
std::uint8_t SetBit(std::uint8_t value, int bit);
std::uint8_t ClearBit(std::uint8_t value, int bit);
bool TestBit(std::uint8_t value, int bit);
