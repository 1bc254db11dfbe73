// The window's building blocks as plain data: pictures, images, labels,
// frames, buttons and the status bar. Positions and sizes are twips (1/1440
// inch; 15 twips make one logical pixel). The Qt layer draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlen {

inline constexpr float kTwipsPerPixel = 15.0f;

// A point on the field (or in the box that holds it), twips from its top left corner.
struct Place {
  float x = 0, y = 0;
  friend bool operator==(const Place&, const Place&) = default;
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

// An image control: a picture stretched to its rectangle.
struct Image {
  float Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  PictureRef Picture;

  void Move(float left) { Left = left; }
  void Move(float left, float top) {
    Left = left;
    Top = top;
  }
};

struct Font {
  std::string name;
  float size = 9;  // points
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

struct TextSize {
  float width = 0, height = 0;  // twips
};

// Measures text for labels that size themselves; the Qt layer measures with
// real fonts, tests with fixed sizes.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TextSize Measure(const Font& font, const std::string& text) const = 0;
};

// A label that sizes itself to its caption and font. It measures itself when
// its size is first asked for after a change, so that a caption nobody
// places or shows yet costs no font.
class Label {
 public:
  float Left = 0, Top = 0;
  bool Visible = true;
  Color ForeColor;

  void Attach(const TextMeasurer* measurer) {
    measurer_ = measurer;
    measured_ = false;
  }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) {
    caption_ = std::move(caption);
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
    return width_;
  }
  float Height() const {
    Measure();
    return height_;
  }

 private:
  void Measure() const {
    if (measured_ || !measurer_) return;
    const TextSize s = measurer_->Measure(font_, caption_);
    width_ = s.width;
    height_ = s.height;
    measured_ = true;
  }
  const TextMeasurer* measurer_ = nullptr;
  std::string caption_;
  Font font_;
  mutable float width_ = 0, height_ = 0;
  mutable bool measured_ = false;
};

// A container; hiding it hides what it holds.
struct Frame {
  float Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  Color BackColor;
};

// A push button: caption, font and whether it takes clicks.
struct Button {
  float Left = 0, Top = 0, Width = 0, Height = 0;  // within its container
  std::string Caption;
  Font font;
  bool Enabled = true;
};

struct StatusPanel {
  std::string Text;
  float Width = 0;
  bool Bevel = true;
};

// The status bar along the bottom of the window; panels are numbered from 1.
class StatusBar {
 public:
  float Height = 0;
  StatusBar() { panels_.emplace_back(); }
  StatusPanel& Panel(int n) { return panels_.at(static_cast<size_t>(n - 1)); }
  const StatusPanel& Panel(int n) const { return panels_.at(static_cast<size_t>(n - 1)); }
  int Count() const { return static_cast<int>(panels_.size()); }
  StatusPanel& Add() { return panels_.emplace_back(); }

 private:
  std::vector<StatusPanel> panels_;
};

}  // namespace vorlen
