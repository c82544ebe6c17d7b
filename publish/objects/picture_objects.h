#pragma once
// The object codes made of pictures that move or react: special texts (SCR),
// banners (BAN), animations (ANI), rollover buttons (DBT) and pictures with
// clickable zones (MAP). Each renderer follows the interpreter's convention
// (publish/renderers/engine_lists.h): the text to write, "#" with the pieces
// in the fragment list, or nothing.
//
// Java applets are written only where their class file is there to copy
// ("SYSTEM.VRN/<class>.class" in the work folder); otherwise each object takes
// its form without applet (a picture, an animated GIF, the page's scripts),
// so that no page shows an empty applet box.
#include <string>
#include <vector>

#include <QImage>

struct TCompileState;

std::string RenderScrollText(TCompileState& state, const std::string& arguments);
std::string RenderBanner(TCompileState& state, const std::string& arguments);
std::string RenderAnimation(TCompileState& state, const std::string& arguments);
std::string RenderImageButton(TCompileState& state, const std::string& arguments);
std::string RenderImageMap(TCompileState& state, const std::string& arguments);

// A text field "INI." section "." key ["." default] is the value of the key
// (its last character dropped) in the project's INI file, or the default
// without that file or key; any other text is returned unchanged.
std::string ResolveIniParameter(const std::string& text);

// The image-button registry: true when the picture was registered before in
// the run; `first` is its first state number (a new picture takes the
// counter's value, the caller advances it by its number of states).
bool RegisterImageButtonSet(const std::string& picture, int& first);
// The state picture's name relative to the output folder: the picture folder
// ("html/" for HTML Help), "dbt", first number + state, the output format's
// extension (".gif" when the format is chosen by size), lower-cased; `folder`
// receives the folder with its final "/".
std::string GetImageButtonFrameName(std::string& folder, const std::string& picture, int state);

// "X,Y,R,B": the zone's corners, R = X + width, B = Y + height.
std::string FormatAreaCoords(int x, int y, int width, int height);
// The area number as text, the counter then increased.
std::string NextAreaNumber(int& counter);

// The picture cut into `count` frames of equal width (at least 1 frame, at
// least 1 pixel wide), left to right.
std::vector<QImage> CutFrames(const QImage& picture, int count);
// Writes the frames as one looping animated GIF, each shown `delay`
// hundredths of a second; false when nothing could be written.
bool SaveAnimatedGif(const std::string& file, const std::vector<QImage>& frames, int delay);


// What the picture objects ask of the open project; the default answers
// from the open project, or as without one.
class TPictureObjectProject {
 public:
  virtual ~TPictureObjectProject() = default;
  // "" for the first language, else "-" and the language code.
  virtual std::string LanguageSuffix();
  // The alternative text the author gave the picture, "" without one.
  virtual std::string ImageAlt(const std::string& picture);
};
TPictureObjectProject& PictureObjectProject();
// Installs the project the picture objects ask (nullptr: the default); not owned.
void SetPictureObjectProject(TPictureObjectProject* project);
