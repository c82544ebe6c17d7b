#pragma once
// Context numbers of the open project's topics: section "MAPID" of the
// per-topic properties file, one key per title; "BASE.MAPID"/"MAPID" holds the
// counter, the next number to give, which is also kept in memory while the
// project is open.
//
// Whether a number is free is answered from an index of the numbers in use
// (the topic lines of the outline, a topic without a number counting as 1),
// built when the counter is read and kept in step by every write made here;
// it is built again when the outline or the properties file changes.
#include <string>

// The counter in memory.
int MapIdCounter();
void SetMapIdCounter(int value);

// Reads the counter when a project opens; when it is 0, numbers the topics in
// outline order (line i gets i - 1) and sets the counter, in memory only, to
// the outline's line count + 1.
void LoadMapIdCounter();
// The same numbering without reading the counter.
void RenumberMapIds();
// The topic's number; a topic without one (or with one below 1) gets the next
// free number after the counter, written for the title (the counter itself
// is not written). 0 for an empty title or one not in the outline.
int GetTopicMapId(const std::string& title);
// The number stored for the title; 0 when it has none (nothing is given).
int ReadTopicMapId(const std::string& title);
// Gives the title the counter's number; the counter grows by 1 and is written.
void AssignNextMapId(const std::string& title);
// Writes n for the title, moves the counter to the next free number and writes it.
void SetTopicMapId(const std::string& title, int n);
// The old title's number (or the counter's, which then grows) moves to the new title.
void MoveTopicMapId(const std::string& oldTitle, const std::string& newTitle);
// True when no topic line other than the title's reads n (a topic without a
// number reads 1); true when the outline has fewer than 2 lines.
bool IsMapIdFree(const std::string& title, int n);
// The same answer by reading every topic line; the reference the index keeps to.
bool IsMapIdFreeByScan(const std::string& title, int n);
// Forgets the index (the project closed).
void ClearMapIdIndex();
