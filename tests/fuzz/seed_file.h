// Writes one seed file of the seed generators; false when it cannot be written whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace fuzz {

inline bool WriteSeed(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
