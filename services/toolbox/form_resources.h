#pragma once
// Form descriptions as text and as compiled form resources.
//
// The text form is a tree of "object Name: TClass" ... "end" blocks holding
// "Property = value" lines; values are integers, floating numbers (a suffix
// "s" single, "c" currency, "d" date), quoted strings ('it''s', #13 for a
// character by its code, parts joined with "+"), identifiers, True/False,
// nil, sets "[a, b]", lists "( ... )", binary data "{ hex }" and collections
// "< item ... end >". The compiled form is "TPF0" followed by the object tree
// in the class library's binary layout. Text written by FormBinaryToText
// converts to the same bytes and back to the same text.
#include <stdexcept>
#include <string>
#include <string_view>

// A form resource or form text that cannot be converted; the message is
// French and names the file.
class EFormResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The compiled resource of a form text (Windows-1252); EFormResourceError on
// a text that is not a form description (`fileName` names it in the message).
std::string FormTextToBinary(std::string_view text, const std::string& fileName = std::string());
// The text of a compiled resource, lines ending in CR LF; EFormResourceError
// when the bytes do not start with "TPF0" or end before the tree does.
std::string FormBinaryToText(std::string_view bytes, const std::string& fileName = std::string());

// Writes the text as a compiled form resource into the file (created or
// replaced whole). EFormResourceError for a bad text; the file errors of the
// file services pass to the caller.
void SaveFormTextAsResource(const std::string& fileName, const std::string& text);
// The text of a compiled form resource file. EFOpenError when it cannot be
// read; EFormResourceError when it is not a form resource.
std::string LoadFormResourceAsText(const std::string& fileName);
