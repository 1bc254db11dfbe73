// The game's fonts by their Windows names, mapped onto installed families.
#pragma once

#include <QFont>
#include <thread>

#include "platform/controls.h"

namespace vorlen {

// The installed family that stands in for a Windows font name:
// 宋体 -> AR PL UMing CN, 楷体_GB2312 -> AR PL UKai CN, Arial -> Liberation Sans,
// Verdana -> DejaVu Sans; Chinese text falls back to WenQuanYi Micro Hei.
QString FamilyFor(const std::string& windowsName);

// A QFont sized in logical pixels (points at 96 dots per inch), so text keeps
// its size against the twip geometry whatever the screen reports.
QFont QFontFor(const Font& font);

// QFontFor for one known text. When a single family of the font's list is
// the one Qt would take every character of the text from (the first
// installed family that has it), the font names that family alone and asks
// for no merging: the text looks the same, and Qt neither asks fontconfig
// for fallback faces nor opens them. Otherwise it is QFontFor(font). Measure
// and draw a text with the same call, so both see the same faces. Small text
// in the Ming face alone (宋体's stand-in) is drawn without smoothing, so it
// shows the black-and-white bitmaps the face carries for those sizes.
QFont QFontFor(const Font& font, const QString& text);

// The face that sets the Latin letters and digits of QFontForMixedText: one
// in which l, I and 1 are told apart at a glance (the Chinese faces' own Latin
// letters make "Vorlen" read "Vor1en"). 宋体 and 楷体_GB2312 -> Liberation
// Serif; Arial and Verdana keep their own stand-ins.
QString LatinFamilyFor(const std::string& windowsName);

// QFontFor for text that mixes Chinese with Latin letters or digits, as the
// pop-ups' lines do: the Latin characters come from LatinFamilyFor, the
// Chinese ones still from the named face.
QFont QFontForMixedText(const Font& font);

// Loads the system's font configuration (fontconfig reads a hundred small
// files and its caches of every font folder: several milliseconds) on a thread
// of its own, from construction to Wait, while the program does other work.
// Start it before the QApplication and wait before the first text is measured
// or drawn: Qt then finds the configuration loaded, and it is loaded once.
class FontConfigLoader {
 public:
  FontConfigLoader();
  ~FontConfigLoader() { Wait(); }
  FontConfigLoader(const FontConfigLoader&) = delete;
  FontConfigLoader& operator=(const FontConfigLoader&) = delete;
  void Wait();

 private:
  std::thread thread_;
};

// Measures label captions with the real fonts, in twips.
class QtTextMeasurer final : public TextMeasurer {
 public:
  Size Measure(const Font& font, const std::string& text) const override;
};

}  // namespace vorlen
