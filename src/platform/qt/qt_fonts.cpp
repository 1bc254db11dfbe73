#include "platform/qt/qt_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>
#include <map>
#include <mutex>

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

// The largest size, in pixels, the Ming face has bitmaps for.
constexpr int kMingBitmapPixels = 16;

QFont Sized(QStringList families, const Font& font) {
  QFont f;
  families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("DejaVu Sans");
  f.setFamilies(families);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
  f.setBold(font.bold);
  // Hinted fully, as the game's text always looked: the Chinese faces then
  // draw their small sizes from the bitmaps they carry, crisp where light
  // hinting greys their thin strokes; and FreeType's auto-hinter, which light
  // hinting uses and which reads a face's whole character map the first time
  // it draws, is left out of the start.
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// Which characters the installed faces of each family have, asked of
// fontconfig once per family (its caches hold every face's character set).
class FamilyCoverage {
 public:
  // Whether every installed face of `family` (bold and regular alike) has `c`.
  bool Has(const QString& family, char32_t c) {
    const std::vector<FcCharSet*>& faces = Faces(family);
    if (faces.empty()) return false;
    for (FcCharSet* set : faces)
      if (!FcCharSetHasChar(set, c)) return false;
    return true;
  }

 private:
  const std::vector<FcCharSet*>& Faces(const QString& family) {
    std::lock_guard lock(mutex_);
    if (auto found = faces_.find(family); found != faces_.end()) return found->second;
    std::vector<FcCharSet*> sets;
    const QByteArray name = family.toUtf8();
    FcPattern* pattern =
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name.constData(), nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    if (FcFontSet* list = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < list->nfont; ++i) {
        FcCharSet* set = nullptr;
        if (FcPatternGetCharSet(list->fonts[i], FC_CHARSET, 0, &set) == FcResultMatch && set)
          sets.push_back(FcCharSetCopy(set));
      }
      FcFontSetDestroy(list);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces_.emplace(family, std::move(sets)).first->second;
  }

  std::mutex mutex_;
  // Kept for the whole run; a map's entries stay where they are when others
  // are added, so a reference handed out stays good.
  std::map<QString, std::vector<FcCharSet*>> faces_;
};

FamilyCoverage& Coverage() {
  static auto* coverage = new FamilyCoverage;  // lives until the program ends
  return *coverage;
}

}  // namespace

QFont QFontFor(const Font& font) {
  return Sized({FamilyFor(font.name)}, font);
}

QFont QFontFor(const Font& font, const QString& text) {
  QFont merged = QFontFor(font);
  const QStringList families = merged.families();
  // Qt takes each character from the first installed family of the list
  // that has it; the text can do without merging when that is one family.
  QString only;
  for (char32_t c : text.toUcs4()) {
    if (c < 0x20) continue;  // line breaks are not drawn
    QString from;
    for (const QString& family : families)
      if (Coverage().Has(family, c)) {
        from = family;
        break;
      }
    if (from.isEmpty() || (!only.isEmpty() && from != only)) return merged;
    only = from;
  }
  if (only.isEmpty()) return merged;
  QFont single = merged;
  single.setFamilies({only});
  QFont::StyleStrategy strategy = QFont::NoFontMerging;
  // The Ming face carries hand-tuned black-and-white bitmaps for its small
  // sizes, and smoothing (which takes its outlines instead) greys its thin
  // strokes until the text reads as disabled. Drawn without smoothing it
  // shows those bitmaps where the screen's pixels match their size, and
  // crisp full-dark outlines on denser screens.
  if (only == FamilyFor("宋体") && single.pixelSize() <= kMingBitmapPixels)
    strategy = QFont::StyleStrategy(strategy | QFont::NoAntialias);
  single.setStyleStrategy(strategy);
  return single;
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

Size QtTextMeasurer::Measure(const Font& font, const std::string& text) const {
  const QString all = QString::fromStdString(text);
  QFontMetricsF metrics(QFontFor(font, all));
  const QStringList lines = all.split(QStringLiteral("\r\n"));
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  qreal height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
  return {static_cast<float>(std::ceil(width) * kTwipsPerPixel),
          static_cast<float>(std::ceil(height) * kTwipsPerPixel)};
}

}  // namespace vorlen
