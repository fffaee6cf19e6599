// Shared pieces of the formatting tests: a recording stand-in for the output queue, LEDs and
// buzzer, settings written straight into the current bank, and decoder identifiers made to order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/decoded_label.h"
#include "formatting/formatter.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace fmt_test {

using Tree = zarn_configuration::configuration::Handle;
inline Tree& T() { return zarn_configuration::RootAs<Tree>(); }

// Every bank image back to the factory defaults, bank 0 selected.
inline void ResetSettings() {
  auto& m = zarn_configuration::GetCommandSystem();
  m.SetBankNoFast(0);
  std::memcpy(m.CurrentImage(), m.Image(0), m.RecordSize());
}

template <class H, class V>
void Set(H const& h, V v) {
  const_cast<typename H::Value&>(h.Get()) = static_cast<typename H::Value>(v);
}

// A bool setting of any handle kind.
inline void SetFlag(zarn_configuration::CommonPropertyHandle const& h, bool on) {
  *h.CalcAddress(h.Address()) = on ? 1 : 0;
}

template <class H>
void SetText(H const& h, std::vector<unsigned> const& codes) {
  auto& text = const_cast<typename H::Value&>(h.Get());
  text.count = static_cast<unsigned>(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) text.codes[i] = codes[i];
}
template <class H>
void SetText(H const& h, std::string const& s) {
  std::vector<unsigned> codes;
  for (unsigned char c : s) codes.push_back(c);
  SetText(h, codes);
}

// Whether this C library can convert code pages (a cross sysroot may lack iconv's modules).
inline bool CodePagesAvailable() {
  std::vector<unsigned int> points;
  Formatter f;
  return f.ConvertToCodePoints("\\000023", {0x80}, points) && points == std::vector<unsigned int>{0x20AC};
}

class RecordingServices : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override { records.push_back(record); }
  void IndicatorAction(int action, int durationMs) override { leds.emplace_back(action, durationMs); }
  void PlayBuzzer(int type, int volume) override { beeps.emplace_back(type, volume); }
  unsigned char InterfaceCode() override { return interfaceCode; }

  void Clear() {
    records.clear();
    leds.clear();
    beeps.clear();
  }
  // The records as "kind:text" lines: bytes as they stand, code points as U+XXXX.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto const& r : records) out.push_back(Line(r));
    return out;
  }
  static std::string Line(OutputBufferData const& r) {
    std::string s = std::to_string(r.kind) + ":";
    if (r.kind == OutputBufferData::kSerial || r.kind == OutputBufferData::kEci) {
      s.append(r.bytes.begin(), r.bytes.end());
    } else {
      for (std::size_t i = 0; i < r.ValueCount(); ++i) {
        char cp[16];
        std::snprintf(cp, sizeof cp, "%sU+%04X", i ? " " : "", r.Value(i));
        s += cp;
      }
    }
    return s;
  }

  std::vector<OutputBufferData> records;
  std::vector<std::pair<int, int>> leds;
  std::vector<std::pair<int, int>> beeps;
  unsigned char interfaceCode = 9;
};

// A decoder identifier with a chosen symbology, modifier, AIM identifier and code ID.
inline DEC2DZarn::CommonSymbologyIdentifier Identifier(int symbology, unsigned modifier = 0, char const* aim = "]X0",
                                                       char codeId = 'X') {
  DEC2DZarn::CommonSymbologyIdentifier id(static_cast<tagSymbology>(symbology));
  id.modifier = modifier;
  std::memset(id.aim, 0, sizeof id.aim);
  std::strncpy(id.aim, aim, sizeof id.aim - 1);
  id.codeId = codeId;
  return id;
}

// A fresh formatter wired to a recording stand-in, on factory settings.
class FormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    formatter.reset(new Formatter);
    formatter->SetServices(&services);
    formatter->StopFormatter();
  }
  void TearDown() override { formatter->StopFormatter(); }

  // One label through SetDecodeResult, SearchECIPatterns and FormatData.
  bool Label(DEC2DZarn::CommonSymbologyIdentifier const& id, std::string const& data,
             tagStructuredAppend const* append = nullptr) {
    formatter->SetDecodeResult(&id, data.data(), static_cast<unsigned>(data.size()), nullptr, append, 0);
    formatter->SearchECIPatterns(data.data(), static_cast<unsigned>(data.size()));
    return formatter->FormatData();
  }

  std::unique_ptr<Formatter> formatter;
  RecordingServices services;
};

}  // namespace fmt_test
