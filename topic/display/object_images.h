#pragma once
// The drawn objects of a topic as image files, for the publishers: each
// renderer decodes the object's arguments (scale 1), paints the object on a
// bitmap of its size at 0, 0 and saves it under the file name, whose
// extension chooses the format (PNG with a transparent colour, GIF or BMP
// reduced to 256 colours). A file is written once per name while a project
// stays open.
//
// Each answers true when the image is written (or was already written
// before); false when the object has no size or nothing could be saved.
// Bitmaps are bounded as the painters' are (kMaxObjectSide,
// kMaxObjectPixels in object_drawing.h).
#include <string>
#include <string_view>

#include <QImage>

#include "topic/markup/topic_context.h"

bool RenderBannerImage(const std::string& fileName, std::string_view args,
                       TTopicContext& context = DefaultTopicContext());
bool Render3dsImage(const std::string& fileName, std::string_view args);
// The first state of an image button's picture: half its width for 2 or 3
// states, a third for 4, the whole picture otherwise.
bool RenderStateImage(const std::string& fileName, const std::string& picture, int stateCount);
bool RenderTiledButtonImage(const std::string& fileName, std::string_view args, const std::string& topicName,
                            TTopicContext& context = DefaultTopicContext());
bool RenderWingDingsImage(const std::string& fileName, std::string_view args,
                          TTopicContext& context = DefaultTopicContext());
// The width is the screen width when the arguments give none.
bool RenderScrollTextImage(const std::string& fileName, std::string_view args,
                           TTopicContext& context = DefaultTopicContext());
// `glyph` is the publisher's glyph for the button (may be null); its
// background is flood-filled with the button colour.
bool RenderDrawnButtonImage(const std::string& fileName, std::string_view args, const QImage& glyph,
                            TTopicContext& context = DefaultTopicContext());
// The caption between two blanks on a (length × 7 + 13) by 24 bitmap; the
// size is returned even when nothing is written.
bool RenderButtonImage(const std::string& fileName, std::string_view args, int& width, int& height);
// Saved with the fill colour as the transparent colour.
bool RenderFigureImage(const std::string& fileName, std::string_view args,
                       TTopicContext& context = DefaultTopicContext());
// A DIV box; a class of the style sheet gives the background colour, size,
// image and mosaic. Nothing is written when the width or height is 0.
bool RenderBoxImage(const std::string& fileName, std::string_view args,
                    TTopicContext& context = DefaultTopicContext());
