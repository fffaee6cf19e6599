#include "fuzz_support.h"

#include <cstring>
#include <optional>
#include <vector>

#include "commands/composite_executors.h"
#include "commands/simple_executors.h"

namespace fuzz {

using Instance = zarn_configuration::SettingsInstance<zarn_configuration::configuration::Handle>;

struct Settings::Parts {
  Instance instance;
  std::vector<unsigned char> pristine;
  std::optional<zarn_configuration::CommandLanguage> language;  // rebuilt in place, no allocation
};

Settings::Settings() : parts_(new Parts) {
  zarn_configuration::CommandSystem& system = parts_->instance.System();
  const unsigned char* images = system.Image(0);
  parts_->pristine.assign(images, images + system.RecordSize() * zarn_configuration::ConfigurationManager::kImages);
}
Settings::~Settings() = default;

Settings& Settings::Fresh(unsigned which) {
  static Settings* settings[2] = {new Settings, new Settings};
  Settings& s = *settings[which & 1];
  s.Reset();
  return s;
}

void Settings::Reset() {
  zarn_configuration::CommandSystem& system = parts_->instance.System();
  std::memcpy(system.Image(0), parts_->pristine.data(), parts_->pristine.size());
  system.ClearPending();
  system.Backups().Clear();
  system.SetBankNoFast(0);
  parts_->language.reset();
  parts_->language.emplace(system, parts_->instance.Tree());
  zarn_configuration::InstallSimpleExecutors(parts_->language->Command());
  zarn_configuration::InstallCompositeExecutors(parts_->language->Command());
}

zarn_configuration::CommandSystem& Settings::System() { return parts_->instance.System(); }
zarn_configuration::configuration::Handle& Settings::Tree() { return parts_->instance.Tree(); }

std::string Settings::Evaluate(const void* data, std::size_t size) {
  Output out;
  Input in(data, size);
  System().Evaluate(in, out);
  return out.text;
}

std::string Settings::Export() {
  Output out;
  FUZZ_CHECK(zarn_configuration::Export(System(), out), "export failed");
  return out.text;
}

std::string Settings::ExportCustomDefault() {
  Output out;
  FUZZ_CHECK(zarn_configuration::ExportCustomDefault(System(), out), "custom default export failed");
  return out.text;
}

// Saved text without the objects that hold nothing: a node whose only difference from the factory
// is a value that is not saved writes "{}", which loads as nothing and then saves as nothing.
// (Inside strings every quote is escaped, so a member pattern there cannot match.)
std::string WithoutEmptyObjects(std::string text) {
  auto keyChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i + 1 < text.size() && !changed; ++i) {
      if ((text[i] != '{' && text[i] != ',') || text[i + 1] != '"') continue;
      std::size_t j = i + 2;
      while (j < text.size() && keyChar(text[j])) ++j;
      if (j == i + 2 || text.compare(j, 4, "\":{}") != 0) continue;
      const std::size_t end = j + 4;
      if (text[i] == ',') {
        text.erase(i, end - i);
      } else if (end < text.size() && text[end] == ',') {
        text.erase(i + 1, end + 1 - (i + 1));
      } else {
        text.erase(i + 1, end - (i + 1));
      }
      changed = true;
    }
  }
  std::string lines;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t cr = text.find('\r', at);
    if (cr == std::string::npos) cr = text.size();
    const std::string line = text.substr(at, cr - at);
    lines += line == "{}" ? "" : line;
    if (cr < text.size()) lines += '\r';
    at = cr + 1;
  }
  return lines;
}

std::string CheckSaveLoadRoundTrip(Settings& settings) {
  const std::string banks = settings.Export(), custom = settings.ExportCustomDefault();
  Settings& loaded = Settings::Fresh(1);
  Input bankFile(banks), customFile(custom);
  FUZZ_CHECK(zarn_configuration::Import(loaded.System(), bankFile), "saved banks do not load: " + banks);
  FUZZ_CHECK(zarn_configuration::ImportCustomDefault(loaded.System(), customFile),
             "saved custom default does not load: " + custom);
  const std::string banksAgain = loaded.Export(), customAgain = loaded.ExportCustomDefault();
  FUZZ_CHECK(WithoutEmptyObjects(banks) == WithoutEmptyObjects(banksAgain),
             "banks changed by save and load:\n" + banks + "\n" + banksAgain);
  FUZZ_CHECK(WithoutEmptyObjects(custom) == WithoutEmptyObjects(customAgain),
             "custom default changed by save and load:\n" + custom + "\n" + customAgain);
  return banks;
}

}  // namespace fuzz
