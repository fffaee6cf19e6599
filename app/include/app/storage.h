// The files under /data and how they are read and replaced.
#pragma once

#include <string>

namespace Storage {

extern char const* const kFactory;     // model file
extern char const* const kSettings;    // parameter objects' state
extern char const* const kProperties;  // the settings tree
extern char const* const kCustomDefault;

// Reads a file up to its first 0xFF byte or its end; false (text empty) when it does not open.
bool ReadUpToFF(char const* path, std::string& text);
// Replaces a file as a whole: a temporary file beside it, flushed to disk, renamed over it, so a
// reader sees either the old or the new content; then the folder is flushed, so the rename lasts.
// Answers false when the folder could not be flushed after the rename either.
bool WriteAtomically(char const* path, std::string const& bytes);
// Removes the temporary files a save cut short left behind (start-up).
void RemoveLeftovers();

}  // namespace Storage
