#pragma once
// An entry of the object library: a named piece of topic markup (one object
// code) with a thumbnail, shown in the library-object dialog and the object
// palettes.
//
// The thumbnail is the library's own picture of the entry when the work
// folder holds one ("SYSTEM.VRN/BIBLIOTHEQUES/" library "/" name ".bmp");
// otherwise the object is drawn at its own size (a component or an included
// page laid out 800 pixels wide, at most 800 x 1024) and fitted into the
// maximum size on the background colour: centred where it is smaller,
// squeezed where it is larger.
#include <QImage>
#include <string>

#include "platform/vcl/graphics.h"

class QPainter;

class TImageTagVRN {
 public:
  TImageTagVRN(std::string library, TColor background, int maxHeight, int maxWidth, std::string name,
               std::string objectText);

  void SetName(const std::string& name) { name_ = name; }
  const std::string& GetName() const { return name_; }
  // Stores the text and builds the thumbnail again.
  void SetObjectText(const std::string& text);
  const std::string& GetObjectText() const { return objectText_; }
  // The object's kind, found when the thumbnail was drawn (0 before, and for
  // a thumbnail read from the library's picture).
  int GetKind() const { return kind_; }
  // The thumbnail's size, building it when needed.
  void GetThumbnailSize(int& width, int& height);
  // Copies the thumbnail to the canvas at x, y, building it when needed.
  void DrawThumbnail(QPainter& canvas, int x, int y);

  // The object drawn at its own size (null for a thumbnail read from the
  // library's picture), and the thumbnail.
  const QImage& FullPicture() const { return full_; }
  const QImage& Thumbnail();

 private:
  void Build();
  QImage DrawObject();

  std::string objectText_;
  std::string name_;
  std::string library_;
  QImage full_;
  QImage thumbnail_;
  int maxWidth_;
  int maxHeight_;
  TColor background_;
  int kind_ = 0;
};
