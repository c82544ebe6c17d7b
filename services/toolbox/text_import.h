#pragma once
// A text imported into a topic (a text file, a converted document): a short
// one goes into the editor as it is; one that would make the topic too large
// for the editor is kept in numbered object parts of the project, and the
// topic receives one object reference per part.
#include <cstddef>
#include <string>
#include <vector>

// The editor's text and the imported text together below this many
// characters: the text is inserted directly.
inline constexpr std::size_t kImportDirectLimit = 20000;
// The longest part an imported text is cut into.
inline constexpr std::size_t kImportPartLength = 20480;

// True when an imported text of `importedLength` characters goes straight into
// an editor holding `editorLength` characters.
bool ImportFitsInTopic(std::size_t editorLength, std::size_t importedLength);

// The parts of a long imported text: while more than kImportPartLength
// characters remain, a part ends just before the last line feed among the
// next kImportPartLength characters (that line feed begins the next part), or
// after kImportPartLength characters when there is none (or only one at the
// very start, which would give an empty part); the rest is the last part.
// Joined, the parts give the text back.
std::vector<std::string> SplitImportedText(const std::string& text);

// The part prefix of an imported file: the name without its extension cut to
// two characters, then the CRC-16 of the whole name without extension in six
// hexadecimal digits ("abc.txt" gives "ab009738").
std::string ImportPartPrefix(const std::string& fileName);

// Writes the parts of `text` (SplitImportedText) as the files prefix + n +
// ".MOJ" of the project's "MODELES.VRN/", registers each under
// project name + "@" + prefix + n in the section "Objet" of the work folder's
// "MODELES.VRN/modeles.ini" with "Partie n du fichier " + file name, and
// returns one "<<ROJ(prefix + n)>>" line (CR LF) per part. A prefix whose part
// files or keys exist already (another import of the same name, another
// object) is never reused: "_2_", "_3_", ... is added until every part is
// free, so that no object another topic uses is overwritten.
std::string WriteImportedTextParts(const std::string& text, const std::string& fileName);

// One CSV record as the topic import reads it: the title (quotes removed) and
// the text (quotes removed, "@13@10" made CR LF). `delimiter` 0 is ";".
void SplitCsvRecord(const std::string& line, char delimiter, std::string& title, std::string& text);
// The imported text made one record per line: a line break inside double
// quotes becomes "@13@10".
std::string JoinQuotedLineBreaks(const std::string& text);
