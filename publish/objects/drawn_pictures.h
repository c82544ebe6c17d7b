#pragma once
// The pictures of the objects the system draws (glyphs, figures, 3D rules,
// custom and push buttons): one file per parameter text and run, numbered by
// the run's object-picture list, drawn by the painters of the topic display
// and written where each output wants it.
//
// A file is drawn again only when it is missing or was drawn for another
// object in an earlier run (the numbers follow the order in which a run
// meets the objects, so the same number may stand for another object once
// topics change); a run that meets the same objects in the same order
// writes no picture.
#include <functional>
#include <string>

struct TCompileState;

// Draws the picture into the file given; false when nothing was written.
using TObjectPainter = std::function<bool(const std::string& file)>;

// The object's picture in the file: `drawnInRun` when the run has already
// given this file to the same object. True when the file is there.
bool DrawObjectPicture(const std::string& file, const std::string& key, bool drawnInRun,
                       const TObjectPainter& paint);

// The src a page gives a file of its output folder: the path below "HTML/"
// (web) or below "HTMLHELP/html/" (HTML Help, where the pages lie).
std::string ObjectPictureSrc(const std::string& file);

// Web and HTML Help: the object's picture as an img element, inside a link
// to `target` when it is not empty (AddImageLinkPieces); "#", or nothing
// when the picture cannot be drawn (a topic error in debug mode). `key`
// names the object ("CODE(arguments)"); `attributes` go into the element.
std::string WebObjectPicture(TCompileState& state, const std::string& key, const TObjectPainter& paint,
                             const std::string& target, const std::string& attributes);

// RTF: the object drawn on its bitmap; Word RTF embeds it, WinHelp shows it
// as a picture that runs `macro` (";" for none). Nothing when it cannot be
// drawn.
std::string RtfObjectPicture(TCompileState& state, const std::string& key, const TObjectPainter& paint,
                             const std::string& macro);

// The placement attributes of an img element for the run's doctype: the
// transitional and frameset pages take align and hspace, the strict ones and
// HTML 5 (which have neither) a style saying the same.
std::string ImagePlacementAttributes(const std::string& align, int hspace);
