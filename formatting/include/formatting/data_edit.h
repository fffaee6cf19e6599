// The data-editing engine: five memories, each a pattern sentence, a format sentence and an enable
// flag, the collector of the labels they took and the text pool. Memories 1-4 follow the settings
// data_edit_programming/memory1 ... memory4; memory 5 holds the GS1 conversion script.
#pragma once

#include <cstdint>
#include <string>

#include "formatting/data_edit_format.h"
#include "settings/observer.h"

namespace zarn_data_edit {

class DataWitch {
 public:
  static constexpr unsigned kMemories = 5;
  static constexpr unsigned kTextBytes = 1024;

  DataWitch();
  DataWitch(DataWitch const&) = delete;
  DataWitch& operator=(DataWitch const&) = delete;

  // 0, 2 for a memory outside 1-5, or the compilers' error (the memory is then disabled).
  int SetConfig(unsigned memory, char const* pattern, char const* format);
  void Disable(unsigned memory);
  // Whether the two sentences compile, leaving every memory as it is.
  static int Check(char const* pattern, char const* format);
  bool Enabled(unsigned memory) const { return memory >= 1 && memory <= kMemories && enabled_[memory - 1]; }
  char const* PatternText(unsigned memory) const { return patternText_[memory - 1]; }
  char const* FormatText(unsigned memory) const { return formatText_[memory - 1]; }
  DataWitchFormat const& Format(unsigned memory) const { return formats_[memory - 1]; }

  LimitedStringBuffer& Pool() { return pool_; }
  CodeRegexDataCollector& Collector() { return collector_; }
  // Forgets every record and empties the pool.
  void Clear();

  // Offers one label (its text in the pool) to memory m and files it among the labels the memory
  // already took: 0 taken (or dropped as a repeat), 1 no match, 2 or 3 errors. text follows the
  // pool when an older output is cut out of it.
  int Match(unsigned memory, LabelAttributes const& label, DataWitchString& text,
            zarn_string_library::DataWitchFunctionExecutor& executor);
  // Removes the n-th newest record of (memory, sub-pattern) and its output from the pool.
  bool Delete(unsigned memory, unsigned subPattern, unsigned n, DataWitchString* follow = nullptr);

  // The "ED5" reply for memory m: pattern text, CR, format text, CR; empty for m outside 1-5.
  std::string Ed5Reply(unsigned memory) const;

 private:
  LimitedStringBuffer pool_;
  CodeRegexDataCollector collector_;
  DataWitchPattern patterns_[kMemories];
  DataWitchFormat formats_[kMemories];
  bool enabled_[kMemories] = {};
  char patternText_[kMemories][kTextBytes] = {};
  char formatText_[kMemories][kTextBytes] = {};
};

// Binds memories 1-4 of an engine to their settings: every committed change recompiles the memory,
// and a sentence that does not compile refuses the change.
class DataWitchSettings {
 public:
  explicit DataWitchSettings(DataWitch& engine);
  ~DataWitchSettings();
  DataWitchSettings(DataWitchSettings const&) = delete;
  DataWitchSettings& operator=(DataWitchSettings const&) = delete;

  // Configures memory m (1-4) from the current settings; false refuses.
  bool Apply(unsigned memory);
  // Settings characters to bytes: a character tagged 0x0075 in its upper half gives two bytes.
  static bool CopyToCString(unsigned const* characters, unsigned count, unsigned char* out, unsigned size);

 private:
  template <unsigned M>
  bool Update() {
    return Apply(M);
  }
  DataWitch& engine_;
  zarn_configuration::DelegateObserver observers_[4];
};

}  // namespace zarn_data_edit
