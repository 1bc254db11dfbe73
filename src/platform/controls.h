// What the main window shows, as plain values: sprites (a picture at a
// place), captions, boxes, the title buttons and the status bar. Places and
// sizes are twips, the game's own measure (1/1440 inch; 15 twips make one
// logical pixel). The Qt layer draws them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

inline constexpr float kTwipsPerPixel = 15.0f;

// A point on the field (or in the box that holds it), twips from its top left corner.
struct Place {
  float x = 0, y = 0;
  friend bool operator==(const Place&, const Place&) = default;
};

// A width and a height, twips.
struct Size {
  float width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// A picture is an object: two pictures are the same only when they are one
// object, however alike they look. `bank` and `index` tell the renderer what
// to draw for it.
struct Picture {
  std::string bank;
  int index = 0;
};
using PictureRef = std::shared_ptr<const Picture>;

inline PictureRef NewPicture(std::string bank, int index) {
  return std::make_shared<const Picture>(Picture{std::move(bank), index});
}

// A picture on the field at a place, stretched to its size: the ball, the
// paddle, the title picture.
struct Sprite {
  Place place;  // its top left corner
  Size size;
  bool shown = true;
  PictureRef picture;
};

struct Font {
  std::string name;
  float size = 9;  // points
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Measures text for the captions that size themselves; the Qt layer measures
// with real fonts, tests with fixed sizes.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual Size Measure(const Font& font, const std::string& text) const = 0;
};

// A line of text over the field that sizes itself to its text and font. It
// measures itself when its size is first asked for after a change, so that a
// caption nobody places or shows yet costs no font.
class Caption {
 public:
  Place place;  // its top left corner
  bool shown = true;
  Color colour;

  void Attach(const TextMeasurer* measurer) {
    measurer_ = measurer;
    measured_ = false;
  }
  const std::string& Text() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    measured_ = false;
  }
  const Font& GetFont() const { return font_; }
  void SetFont(Font font) {
    font_ = std::move(font);
    measured_ = false;
  }
  void SetFontName(std::string name) {
    font_.name = std::move(name);
    measured_ = false;
  }
  float Width() const {
    Measure();
    return size_.width;
  }
  float Height() const {
    Measure();
    return size_.height;
  }

 private:
  void Measure() const {
    if (measured_ || !measurer_) return;
    size_ = measurer_->Measure(font_, text_);
    measured_ = true;
  }
  const TextMeasurer* measurer_ = nullptr;
  std::string text_;
  Font font_;
  mutable Size size_;
  mutable bool measured_ = false;
};

// A box of one colour; hiding it hides what it holds.
struct Box {
  Place place;
  Size size;
  bool shown = true;
  Color colour;
};

// A title-screen button: its text and font, and whether it takes clicks.
struct Button {
  Place place;  // within the box that holds it
  Size size;
  std::string text;
  Font font;
  bool enabled = true;
};

struct StatusPanel {
  std::string text;
  float width = 0;
  bool sunken = true;
};

// The status bar along the bottom of the window; panels are numbered from 1.
class StatusBar {
 public:
  float height = 0;
  StatusBar() { panels_.emplace_back(); }
  StatusPanel& Panel(int n) { return panels_.at(static_cast<size_t>(n - 1)); }
  const StatusPanel& Panel(int n) const { return panels_.at(static_cast<size_t>(n - 1)); }
  int Count() const { return static_cast<int>(panels_.size()); }
  StatusPanel& Add() { return panels_.emplace_back(); }

 private:
  std::vector<StatusPanel> panels_;
};

}  // namespace vorlen
