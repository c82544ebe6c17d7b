#pragma once
// Free routines on 8-bit Windows-1252 texts shared by the whole system:
// cutting and splitting, replacing, numbers and sizes as text, binary digits,
// wide texts to topic-markup character markers and UTF-8, and a cache of
// name=value lookups. Positions count from 1; every routine accepts an empty text.
//
// Case-insensitive routines say which folding they use: ASCII folding ('a'..'z'
// only) or locale folding (the Windows-1252 letters of a French system, so 'é'
// equals 'É').
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// ---------------------------------------------------------------- cutting and splitting
// Returns the text before the first separator and removes it and the separator
// from `text`; without a separator returns the whole text and empties it.
std::string CutToken(std::string& text, char sep);
inline std::string CutFirstToken(std::string& text, char sep) { return CutToken(text, sep); }
inline std::string ExtractToken(std::string& text, char sep) { return CutToken(text, sep); }
// Cuts the first field of a separated line, honouring double quotes and
// backslash escapes inside a quoted field.
void CutQuotedField(std::string& line, char sep, std::string& field);
bool SplitAtChar(std::string_view text, char c, std::string& left, std::string& right);
inline bool SplitFirst(std::string_view t, char c, std::string& l, std::string& r) { return SplitAtChar(t, c, l, r); }
inline bool SplitOnChar(std::string_view t, char c, std::string& l, std::string& r) { return SplitAtChar(t, c, l, r); }
// The values of the comma-separated "name=value" pairs of `list` whose name,
// blanks trimmed, is `name` without regard to case; values as written.
std::vector<std::string> NamedPairValues(std::string_view list, std::string_view name);
bool SplitAtCharNoCase(std::string_view text, char c, std::string& left, std::string& right);
bool SplitAtLastChar(std::string_view text, char c, std::string& left, std::string& right);
inline bool SplitLast(std::string_view t, char c, std::string& l, std::string& r) { return SplitAtLastChar(t, c, l, r); }
inline bool SplitOnLastChar(std::string_view t, char c, std::string& l, std::string& r) { return SplitAtLastChar(t, c, l, r); }
bool SplitAtNthChar(std::string_view text, char c, std::string& left, int n, std::string& right);
bool SplitAtNthLastChar(std::string_view text, char c, std::string& left, int n, std::string& right);
std::string TextBeforeChar(std::string_view text, char c);
// Locale folding for both markers.
std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);
std::string FirstWords(std::string_view text, char sep, int n);
int CountSeparators(std::string_view text, char sep);
void SplitToList(std::string_view text, char sep, TStringList& list);
// Every piece between separators, as written: empty pieces kept, so n
// separators give n + 1 pieces (an empty text gives one empty piece).
std::vector<std::string> SplitText(std::string_view text, char sep);
void SplitToNameValueList(std::string_view text, char sep, TStringList& list);

// ---------------------------------------------------------------- replacing and reshaping
// Every occurrence, left to right, inserted text never rescanned; linear time.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
inline std::string ReplaceAllText(std::string_view t, std::string_view f, std::string_view r) { return ReplaceAll(t, f, r); }
inline std::string ReplaceString(std::string_view t, std::string_view f, std::string_view r) { return ReplaceAll(t, f, r); }
inline std::string ReplaceText(std::string_view t, std::string_view f, std::string_view r) { return ReplaceAll(t, f, r); }
std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view replacement);
std::string ReplaceFirst(std::string_view text, std::string_view find, std::string_view replacement);
inline std::string ReplaceOnce(std::string_view t, std::string_view f, std::string_view r) { return ReplaceFirst(t, f, r); }
std::string ReplaceCharByText(std::string_view text, char c, std::string_view replacement);
std::string TrimLeadingChar(std::string_view text, char c);
// Every line break (CR LF, a lone CR, a lone LF) as CR LF.
std::string AdjustLineBreaks(std::string_view text);
std::string BlanksToNbsp(std::string_view text);
std::string AddNameSuffix(std::string_view text, std::string_view name, char c);
std::string ReverseText(std::string_view text);
inline std::string MirrorText(std::string_view t) { return ReverseText(t); }
inline std::string MirrorText2(std::string_view t) { return ReverseText(t); }
std::string FastLowerCase(std::string_view text);

// ---------------------------------------------------------------- numbers, sizes and colours
int StrToIntZero(std::string_view text);
inline int TextToIntZero(std::string_view t) { return StrToIntZero(t); }
inline int ValToIntZero(std::string_view t) { return StrToIntZero(t); }
inline int ValToInt(std::string_view t) { return StrToIntZero(t); }
int ValToIntDef(std::string_view text, int def);
double TextToFloatZero(std::string_view text);
// "1,5Ko", "1,00Mo" (French decimal comma); empty for -1.
std::string FormatFileSize(std::int64_t size);
inline std::string FormatSizeKo(std::int64_t size) { return FormatFileSize(size); }
std::string FloatToTextDot(double v);
// Three decimals when the third is '5', else two; trailing zeros and '.' removed.
std::string FloatToPdfText(double v);
std::string IntToSpacedText(int v, int width);
std::string IntToZeroPaddedText(int v, int width);
std::string BitsToText(std::uint8_t b, bool dots);
std::string ByteToBinaryText(std::uint8_t v);
std::string WordToBinaryText(std::uint16_t v);
std::string DWordToBinaryText(std::uint32_t v);
// "#RRGGBB", or "#RGB" when each channel's two digits are equal.
std::string ColorToHtml(TColor color);

// ---------------------------------------------------------------- character sets and markers
// The byte whose Windows-1252 code point equals `code`; 32 when none does.
std::uint8_t UnicodeToAnsiCode(std::uint16_t code);
// Units of 255 or more become "<<&n>>"; a surrogate pair becomes one marker
// with its real code point.
std::string WideToMarkupEntities(std::u16string_view wide);
// As WideToMarkupEntities with the editor's span: <SPAN id=vr-entity vr="n">&#n;</SPAN>.
std::string WideToSpanEntities(std::u16string_view wide);
// Windows-1252 text to UTF-8.
std::string WideToAnsiUtf8(std::string_view text);
// Decodes UTF-8 into UTF-16 units (characters beyond U+FFFF as surrogate
// pairs). With a destination writes at most capacity - 1 units and a zero,
// returning the units written + 1; without one returns the units needed + 1;
// -1 for malformed input (bad continuation bytes, sequences cut short, overlong
// forms, surrogates, lead bytes 0xF5 and above); 0 without a source.
int DecodeUtf8Buffer(char16_t* dest, int capacity, const char* source, int length);
// Empty for empty or malformed input.
std::u16string DecodeUtf8(std::string_view utf8);

// ---------------------------------------------------------------- name=value lookups
std::string FindNameOfValue(const TStringList* list, std::string_view value);
std::string GetCachedValue(const TStringList* list, const std::string& name);
void SetCachedValue(const TStringList* list, const std::string& name, const std::string& value);
void ClearValueCache();
