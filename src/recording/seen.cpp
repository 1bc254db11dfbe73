#include "recording/seen.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

namespace vorlen {

namespace {

// FNV-1a over 64-bit words (a text eight bytes at a time): a hash that is the
// same on every machine and build, and cheap enough to take once a second.
class SeenHasher {
 public:
  void Number(int64_t v) {
    hash_ ^= static_cast<uint64_t>(v);
    hash_ *= 0x100000001b3ull;
  }
  void Number(float v) { Number(static_cast<int64_t>(std::bit_cast<uint32_t>(v))); }
  void Text(std::string_view text) {
    Number(static_cast<int64_t>(text.size()));
    for (size_t i = 0; i < text.size(); i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + i, std::min<size_t>(8, text.size() - i));
      Number(static_cast<int64_t>(word));
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

void HashItems(SeenHasher& h, const std::vector<SceneItem>& items) {
  h.Number(static_cast<int64_t>(items.size()));
  for (const SceneItem& item : items) {
    h.Number(static_cast<int64_t>(item.id));
    h.Number(static_cast<int64_t>(item.kind));
    if (item.kind == SceneItem::Kind::kCaption) {
      // Placed by the size the desktop's fonts give it: only its text counts.
      h.Text(item.caption != nullptr ? item.caption->Text() : std::string_view());
      continue;
    }
    for (float v : {item.left, item.top, item.width, item.height, item.clipLeft, item.clipTop,
                    item.clipWidth, item.clipHeight})
      h.Number(v);
    if (item.picture != nullptr) {
      h.Text(item.picture->bank);
      h.Number(static_cast<int64_t>(item.picture->index));
    }
  }
}

// The status bar's clock panel, "时间: MM:SS": the MM:SS.
std::string_view ClockOf(const Game& game) {
  const StatusBar& bar = game.Status();
  if (bar.Count() < kClockPanel) return {};
  const std::string_view text = bar.Panel(kClockPanel).text;
  const size_t colon = text.find(": ");
  return colon == std::string_view::npos ? text : text.substr(colon + 2);
}

}  // namespace

uint64_t SeenHash(const Game& game) {
  Scene scene = FreshScene();
  return SeenHash(game, scene);
}

uint64_t SeenHash(const Game& game, Scene& scene) {
  game.FillScene(scene);
  SeenHasher h;
  HashItems(h, scene.ground);
  HashItems(h, scene.bricks);
  HashItems(h, scene.over);
  const StatusBar& bar = game.Status();
  for (int n = 1; n <= bar.Count(); ++n) h.Text(bar.Panel(n).text);
  const GameState& s = game.State();
  h.Number(static_cast<int64_t>(s.phase.Now()));
  h.Number(static_cast<int64_t>(s.level));
  h.Number(static_cast<int64_t>(s.lives));
  // The score as the single-precision number the first recordings were made
  // with (exact for every score a run can reach), so that they check clean.
  h.Number(static_cast<float>(s.score));
  return h.Value();
}

Checkpoint LookAt(const Game& game, int64_t ms, Scene& scene) {
  const GameState& s = game.State();
  return Checkpoint{ms,          SeenHash(game, scene),     s.level, int64_t{s.score},
                    s.lives - 1, std::string(ClockOf(game))};
}

void RunWatch::See(const Game& game) {
  const Phase phase = game.CurrentPhase();
  if (!ended_) {
    if (phase == Phase::kVictory) ended_ = RunEnd::kVictory;
    if (phase == Phase::kGameOver) ended_ = RunEnd::kGameOver;
    if (phase == Phase::kOverTime) ended_ = RunEnd::kOverTime;
  }
  // The status bar is cleared once the game is over: what it showed last stays.
  const std::string_view clock = ClockOf(game);
  if (phase == Phase::kTitle || phase == Phase::kEndPrompt || clock.empty()) return;
  const GameState& s = game.State();
  last_.level = s.level;
  last_.score = s.score;
  last_.lives = s.lives - 1;
  if (last_.clock != clock) last_.clock.assign(clock);
}

RunResult RunWatch::Result(RunEnd ifNoneSeen) const {
  RunResult r = last_;
  r.end = ended_.value_or(ifNoneSeen);
  return r;
}

}  // namespace vorlen
