#pragma once
// Small HTML fragments shared by the visual editor's HTML of a topic and the
// publication's writers.
#include <string>
#include <string_view>

// The element that closes an editable part of a block in the editor's HTML
// (conditional, raw-HTML, expanding and information blocks):
// <span CONTENTEDITABLE="false" class="vr-end-NAME" vr="NAME"></span>.
// The name is one of the system's own fixed words, written as it stands.
std::string MakeEndMarkerSpan(std::string_view name);

// The id and class attributes of a text of blank-separated words: a word
// starting with "#" names the id (the last such word wins), every other word
// joins the class list (one blank apart). The result is ' id="ID"' when there
// is an id, then ' class="CLASSES"' when there are classes; empty when neither.
// The values are escaped for a double-quoted attribute.
std::string BuildIdClassAttributes(std::string_view text);

// "#" + the id of an HTML start tag (` id="...`), else the value of its
// class attribute (` class="...`, every class, without "#"); empty when it
// has neither. A value runs to the next double quote or to the end of the text.
std::string GetTagIdOrClass(std::string_view tag);

// The text without its tags. A ">" before the first "<" ends a tag begun
// before the text: everything up to it goes first. A "<" that no ">" follows
// is kept with the rest.
std::string StripHtmlTags(std::string_view text);

// The opening and closing HTML of a Java applet object that every browser
// runs: the standard object for the others, the ActiveX one for Internet
// Explorer, chosen by conditional comments. The opening ends with the "code"
// parameter; the caller adds its own parameters before the closing.
std::string JavaAppletObjectOpen(std::string_view className, int width, int height);
std::string JavaAppletObjectClose();
