// User data-edit scripts and the labels they work on, through the whole formatter: the memories'
// cut and paste scripts and the verification table as settings, then labels of several
// symbologies read one after the other.
//
// Input: byte 0 (bits 0-3 enable memories 1-4, bit 4 a USB HID host), then fields separated by
// 0xFF: memory 1 cut script, memory 1 paste script, memory 2 cut and paste, the same four for
// memories 3 and 4 in reverse order, the verification data, then one label per field (its first
// byte picks the symbology).
//
// Property: nothing is read or written outside a buffer (each label lies alone on the heap), the
// matcher's step budget ends every match in time, and every output record stays within the
// formatter's capacity.
#include <cstring>
#include <memory>

#include "core/decoded_label.h"
#include "engine/dec2d_types.h"
#include "formatting/decode_result.h"
#include "formatting/formatter.h"
#include "fuzz_support.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

using Tree = zarn_configuration::configuration::Handle;
Tree& T() { return zarn_configuration::RootAs<Tree>(); }

template <class H>
void SetText(H const& h, std::string const& s) {
  auto& text = const_cast<typename H::Value&>(h.Get());
  std::size_t const capacity = sizeof text.codes / sizeof text.codes[0];
  text.count = static_cast<unsigned>(std::min(s.size(), capacity));
  for (unsigned i = 0; i < text.count; ++i) text.codes[i] = static_cast<unsigned char>(s[i]);
}

template <class H, class V>
void Set(H const& h, V v) {
  const_cast<typename H::Value&>(h.Get()) = static_cast<typename H::Value>(v);
}

class Services : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override {
    FUZZ_CHECK(record.bytes.size() <= DecodeResult::kCapacity + 64,
               "a record of " + std::to_string(record.bytes.size()) + " bytes");
    FUZZ_CHECK(record.kind >= 0 && record.kind <= 4, "record kind " + std::to_string(record.kind));
  }
  void IndicatorAction(int, int) override {}
  void PlayBuzzer(int, int) override {}
  unsigned char InterfaceCode() override { return interface; }
  unsigned char interface = 9;
};

std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF) {
      fields.emplace_back();
    } else {
      fields.back().push_back(static_cast<char>(data[i]));
    }
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Factory settings in bank 0, then the scripts as stored settings.
  auto& system = zarn_configuration::GetCommandSystem();
  system.SetBankNoFast(0);
  std::memcpy(system.CurrentImage(), system.Image(0), system.RecordSize());
  std::vector<std::string> fields = Fields(data + 1, size - 1);
  fields.resize(std::max<std::size_t>(fields.size(), 10));
  auto& d = T().data_edit_programming;
  decltype(d.memory1)* memories[4] = {&d.memory1, &d.memory2, &d.memory3, &d.memory4};
  for (unsigned m = 0; m < 4; ++m) {
    Set(memories[m]->enable, (data[0] >> m) & 1u);
    SetText(memories[m]->cut_script, fields[m < 2 ? 2 * m : 9 - 2 * (m - 2) - 1]);
    SetText(memories[m]->paste_script, fields[m < 2 ? 2 * m + 1 : 9 - 2 * (m - 2)]);
  }
  SetText(d.verification.data, fields[8]);
  Set(T().indicator.buzzer.good_read.enable, false);

  static const int symbologies[] = {1, 2, 4, 12, 13, 33, 35, 40, 51, 58};
  static const char* const aims[] = {"]A0", "]F0", "]C1", "]E0", "]E4", "]Q1", "]Q3", "]d1", "]L2", "]e0"};
  std::unique_ptr<Formatter> formatter(new Formatter);
  Services services;
  services.interface = (data[0] & 0x10) != 0 ? 10 : 9;
  formatter->SetServices(&services);
  for (std::size_t i = 9; i < fields.size(); ++i) {
    std::string const& field = fields[i];
    unsigned const pick = field.empty() ? 0 : static_cast<unsigned char>(field[0]) % 10;
    DEC2DZarn::CommonSymbologyIdentifier id(static_cast<tagSymbology>(symbologies[pick]));
    std::memset(id.aim, 0, sizeof id.aim);
    std::strncpy(id.aim, aims[pick], sizeof id.aim - 1);
    id.codeId = 'X';
    std::size_t const length = field.empty() ? 0 : field.size() - 1;
    std::unique_ptr<char[]> label(new char[length == 0 ? 1 : length]);
    if (length > 0) std::memcpy(label.get(), field.data() + 1, length);
    tagDEC2D_REGION region{};
    formatter->SetDecodeResult(&id, label.get(), static_cast<unsigned>(length), &region, nullptr, 0);
    formatter->SearchECIPatterns(label.get(), static_cast<unsigned>(length));
    formatter->FormatData();
    FUZZ_CHECK(formatter->Result().length >= 0 &&
                   formatter->Result().length <= static_cast<std::int32_t>(DecodeResult::kCapacity),
               "result length " + std::to_string(formatter->Result().length));
  }
  formatter->StopFormatter();
  return 0;
}
