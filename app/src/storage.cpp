/*
 * Reads and replaces the files that hold the device's data. A write goes to a ".new" file beside
 * the target, which is renamed over it only when complete, so a failed write leaves the old
 * content.
 */
#include "app/storage.h"

#include <fcntl.h>

#include <cstdio>
#include <unistd.h>

#include "platform/platform.h"

namespace Storage {

char const* const kFactory = "/data/factory";
char const* const kSettings = "/data/settings";
char const* const kProperties = "/data/properties";
char const* const kCustomDefault = "/data/custom_default";

// An empty file counts as success; false means it could not be opened.
bool ReadUpToFF(char const* path, std::string& text) {
  text.clear();
  std::FILE* f = platform::fopen(path, "rb");
  if (f == nullptr) return false;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != 0xFF) text.push_back(static_cast<char>(c));
  std::fclose(f);
  return true;
}

bool WriteAtomically(char const* path, std::string const& bytes) {
  std::string const temporary = std::string(path) + ".new";
  std::FILE* f = platform::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Flush and sync come before the rename, so the new name cannot point to unwritten data. Each
  // call stands before "&& ok" and so runs even after a failure.
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || platform::rename(temporary.c_str(), path) != 0) {
    platform::unlink(temporary.c_str());
    return false;
  }
  // The rename lives in the folder: without this a power cut right after the save may bring the
  // old file back.
  std::string const folder = std::string(path).substr(0, std::string(path).rfind('/') + 1);
  int const fd = platform::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // From here on, false means the new file is in place but may not survive a power cut.
  if (fd < 0) return false;
  bool const synced = ::fsync(fd) == 0;
  platform::close(fd);
  return synced;
}

void RemoveLeftovers() {
  for (char const* path : {kFactory, kSettings, kProperties, kCustomDefault}) {
    platform::unlink((std::string(path) + ".new").c_str());
  }
}

}  // namespace Storage
