// Reads 16-bit PCM wave files for the sound tests, walking the RIFF chunks
// independently of the generator's writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlen::testing {

struct WavInfo {
  uint16_t format = 0;  // 1 = PCM
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint32_t dataBytes = 0;
  std::vector<int16_t> samples;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// nullopt unless `bytes` is a RIFF/WAVE file with a fmt chunk and a data
// chunk that fits in the file.
inline std::optional<WavInfo> ParseWav(const std::vector<uint8_t>& bytes) {
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  auto tag = [&](size_t at) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + at, 4);
  };
  if (bytes.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") return std::nullopt;
  WavInfo info;
  bool haveFormat = false, haveData = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (size > bytes.size() - body) return std::nullopt;
    if (tag(at) == "fmt " && size >= 16) {
      info.format = u16(body);
      info.channels = u16(body + 2);
      info.rate = u32(body + 4);
      info.bits = u16(body + 14);
      haveFormat = true;
    } else if (tag(at) == "data") {
      info.dataBytes = size;
      for (size_t i = body; i + 1 < body + size; i += 2) {
        info.samples.push_back(static_cast<int16_t>(u16(i)));
      }
      haveData = true;
    }
    at = body + size + (size & 1);  // chunks are padded to even length
  }
  if (!haveFormat || !haveData) return std::nullopt;
  return info;
}

}  // namespace vorlen::testing
