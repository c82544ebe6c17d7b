#pragma once
// Form files kept in their compiled (binary) form shown as text: the reader
// turns the binary stream (with or without the resource header in front of
// it) into the text form that authors know ("object Name: TClass", one
// "Property = value" a line, "end"), which the form-file colouring then marks.
#include <string>

// The text form of a compiled form; false (and `text` left empty) when the
// bytes are not one or are cut short.
bool FormBinaryToText(const std::string& bytes, std::string& text);

// The file's text: a compiled form turned into text, any other file (a form
// already in text form, or not a form at all) as read. EFOpenError when the
// file cannot be read.
std::string ReadFormFileText(const std::string& path);
