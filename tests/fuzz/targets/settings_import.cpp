// A settings file as found on the device: the bank file, then (after a NUL byte) the custom-default
// line. Whatever loads must save and load again unchanged; what does not load changes nothing that
// a save would show.
#include <algorithm>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* split = std::find(data, data + size, 0);
  // What the factory settings save: the same for every input, written once.
  static const std::string factory = fuzz::Settings::Fresh().Export();
  static const std::string factoryCustom = fuzz::Settings::Fresh().ExportCustomDefault();
  fuzz::Settings& settings = fuzz::Settings::Fresh();
  fuzz::Input banks(data, static_cast<std::size_t>(split - data));
  const bool banksLoaded = zarn_configuration::Import(settings.System(), banks);
  bool customLoaded = true;
  if (split != data + size) {
    fuzz::Input custom(split + 1, static_cast<std::size_t>(data + size - split - 1));
    customLoaded = zarn_configuration::ImportCustomDefault(settings.System(), custom);
  }
  if (!customLoaded) FUZZ_CHECK(settings.ExportCustomDefault() == factoryCustom, "refused custom default stayed");
  if (!banksLoaded && split == data + size) {
    // A refused line is rolled back; the lines before it stay loaded, so only a refused first line
    // leaves the factory settings behind.
    const std::uint8_t* line = std::find(data, split, '\r');
    if (line == split) FUZZ_CHECK(settings.Export() == factory, "refused bank line stayed");
  }
  fuzz::CheckSaveLoadRoundTrip(settings);
  return 0;
}
