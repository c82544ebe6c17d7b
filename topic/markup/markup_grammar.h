#pragma once
// The topic markup: how a topic's text is cut into characters, breaks,
// comments and codes, and the kind number of every code.
//
// A code runs from "<<" to the ">>" that balances it; its content is the text
// between its first "<<" and its last ">>", and the kind of a code is decided
// by its content alone (GetMarkupCode). Kinds are 16-bit numbers stored in
// topics' items and read by every reader of a topic; they never change.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {
// Codes written "XXX(" ... ")".
constexpr int Unknown = 0;     // three letters and "(" that name no code: kept verbatim
constexpr int FNT = 4;         // font change
constexpr int JMP = 5;         // jump (link)
constexpr int FIG = 101;       // figure
constexpr int SCR = 102;       // special text
constexpr int WDG = 103;       // glyph
constexpr int DS3 = 104;       // "3DS" object
constexpr int BTN = 105;       // button
constexpr int CHK = 106;       // two-state button
constexpr int CBT = 107;       // drawn button
constexpr int INP = 108;       // input field
constexpr int BMP = 109;       // picture
constexpr int BSP = 110;       // picture with hot spots
constexpr int P256 = 111;      // "256" 256-colour picture
constexpr int TXT = 112;       // text from the project's INI file
constexpr int Alias = 113;     // a name of the alias list
constexpr int ONG = 114;       // tab set
constexpr int DLL = 115;       // call into a library
constexpr int REF = 116;       // component (script output)
constexpr int MCR = 117;       // macro or link
constexpr int ObjectDispatch = 118;  // the main window's object dispatcher
constexpr int WEB = 119;       // raw HTML tag
constexpr int ROJ = 120;       // include
constexpr int DBT = 121;       // image button
constexpr int TableStart = 122;
constexpr int TableEnd = 123;
constexpr int CellStart = 124;
constexpr int CellEnd = 125;
constexpr int RowStart = 126;
constexpr int RowEnd = 127;
constexpr int FixedZoneStart = 128;
constexpr int FixedZoneEnd = 129;
constexpr int Align = 130;     // "ALIGNE"
constexpr int Spacing = 131;   // "ESPACE"
constexpr int Indent = 132;    // "RETRAIT"
constexpr int Intact = 133;    // "INTACT"
constexpr int ParagraphEnd = 134;  // "¶"
constexpr int Frame = 135;     // "CADRE"
constexpr int NotKnown = 136;  // a keyword-form code the system does not know
constexpr int If = 137;
constexpr int Else = 138;
constexpr int EndIf = 139;
constexpr int ANI = 140;       // animation
constexpr int Break = 142;     // paragraph break
constexpr int Text = 143;      // text run
constexpr int ComponentEnd = 144;  // end of a component's output
constexpr int ParagraphFormat = 146;
constexpr int ICB = 147;       // bookmark
constexpr int MAP = 148;       // picture with an image map
constexpr int BAN = 149;       // banner
constexpr int Division = 150;  // "BKG(" and "DIV("
constexpr int AVI = 151;       // video
constexpr int EmptyFontLine = 154;
constexpr int PDF = 155;       // PDF page-break control
constexpr int NoteZoneStart = 156;  // "@@@("
constexpr int NoteZoneEnd = 157;    // "###("
constexpr int TAB = 200;       // tab stops
constexpr int GBL = 9982;      // block of project-wide components
constexpr int Entity = 9983;   // "&" and a decimal number
constexpr int FontEnd = 9994;  // from "<<FNT(END)>>"
constexpr int BPG = 9996;      // page-bottom marker
constexpr int NoteReference = 9998;  // "$" and a note name
constexpr int Verbatim = 9999;       // a code kept as written
}  // namespace mk

// Tells whether a trimmed name is a name of the alias list.
using TAliasTest = std::function<bool(std::string_view name)>;

// The kind of a code from its content (brackets removed). Names of the alias
// list are recognised through `isAlias`; without one, the project's alias list
// is asked through the installed topic context (GetAliasMarkup).
std::uint16_t GetMarkupCode(std::string_view content, const TAliasTest& isAlias = {});

// The code reader. `start` (0-based) is on the first "<" of a "<<"; returns the
// index just past the ">" that balances the brackets, or text.size() when the
// code is not closed (`closed`, when given, tells which).
std::size_t ReadCodeEnd(std::string_view text, std::size_t start, bool* closed = nullptr);

// The fields of an argument list separated by `separator` (one empty field
// for an empty text).
std::vector<std::string> SplitArguments(std::string_view text, char separator = ',');

// The three-letter name written for a kind of object code ("FIG", "256", ...),
// or nullptr for kinds not written in that form.
const char* CodeNameOfKind(int kind);

// The length of a text up to its first NUL: nothing after a NUL is part of it.
inline std::size_t MarkupLength(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text.size() : nul;
}
