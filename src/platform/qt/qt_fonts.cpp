#include "platform/qt/qt_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace vorlen {

QString FamilyFor(const std::string& windowsName) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"宋体", "AR PL UMing CN"},
      {"楷体_GB2312", "AR PL UKai CN"},
      {"Arial", "Liberation Sans"},
      {"Verdana", "DejaVu Sans"},
  };
  for (const auto& [from, to] : kMap)
    if (windowsName == from) return QString::fromUtf8(to);
  return QString::fromStdString(windowsName);
}

namespace {

QFont Sized(QStringList families, const Font& font) {
  QFont f;
  families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("DejaVu Sans");
  f.setFamilies(families);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
  f.setBold(font.bold);
  return f;
}

}  // namespace

QFont QFontFor(const Font& font) {
  return Sized({FamilyFor(font.name)}, font);
}

QString LatinFamilyFor(const std::string& windowsName) {
  if (windowsName == "宋体" || windowsName == "楷体_GB2312")
    return QStringLiteral("Liberation Serif");
  return FamilyFor(windowsName);
}

QFont QFontForMixedText(const Font& font) {
  // Qt takes each character from the first family that has it: the Latin
  // face has no Chinese, so the Chinese falls through to the named face.
  return Sized({LatinFamilyFor(font.name), FamilyFor(font.name)}, font);
}

FontConfigLoader::FontConfigLoader() : thread_([] { FcInit(); }) {}

void FontConfigLoader::Wait() {
  if (thread_.joinable()) thread_.join();
}

TextSize QtTextMeasurer::Measure(const Font& font, const std::string& text) const {
  QFontMetricsF metrics(QFontFor(font));
  const QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  qreal height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
  return {static_cast<float>(std::ceil(width) * kTwipsPerPixel),
          static_cast<float>(std::ceil(height) * kTwipsPerPixel)};
}

}  // namespace vorlen
