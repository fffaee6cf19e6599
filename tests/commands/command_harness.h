/*
 * Builds a complete command evaluator over the fixture settings tree, so that tests can feed it
 * text and inspect both the answer and the stored settings. FixtureRows supplies a table in which
 * each code and sub-id leads to a list of write steps, and each step names a setting, a write form
 * and a value source. LanguageHarness ties the settings, the command made from that table and the
 * evaluator together. Its Run method passes one input through them and returns the text that was
 * written.
 */
#pragma once
// The real command set and evaluator over the fixture tree, with a few fixed-value rows.
#include <cstring>
#include <memory>
#include <string>

#include "commands/evaluator.h"
#include "commands/parameter_codes.h"
#include "commands/universal_command.h"
#include "fixture_tree.h"
#include "test_support.h"

namespace zarn_configuration {
namespace testing_support {

// The cast is unchecked, so the handle must be the root of a fixture tree; the row lambdas below
// all go through here.
inline fixture::Root& Tree(CommonPropertyHandle& root) { return static_cast<fixture::Root&>(root); }

// Puts the first character in the highest byte: B2 becomes 0x4232 and BRA 0x425241. Codes of two
// characters therefore sort before all codes of three, as the row table needs.
constexpr std::uint32_t Packed(char a, char b, char c = 0) {
  return c == 0 ? (static_cast<std::uint32_t>(a) << 8) | static_cast<std::uint32_t>(b)
                : (static_cast<std::uint32_t>(a) << 16) | (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(c);
}

// Rows in the shape the fixed-value commands take, aimed at the fixture tree.
inline WriteTable const& FixtureRows() {
  // The rows keep pointers to these step arrays, so the arrays are static and outlive the call.
  static WriteStep const b2[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).read.code39; }, WriteForm::kBanked,
       ValueSource::kConstant, 0, 1}};
  static WriteStep const k8[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).uart.baud_rate; },
       WriteForm::kNoBank, ValueSource::kConstant, 0, 38400}};
  static WriteStep const bra[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).bank; }, WriteForm::kNoBank,
       ValueSource::kParameter, 0, 0}};
  // One parameter feeds two settings, with the plain source for the banked level and the times-10
  // source for the UART timeout, which has no bank.
  static WriteStep const c36[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).level; }, WriteForm::kBanked,
       ValueSource::kParameter, 0, 0},
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).uart.timeout; },
       WriteForm::kNoBank, ValueSource::kParameterTimes10, 0, 0}};
  static WriteStep const de9_4[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).read.code39; }, WriteForm::kBanked,
       ValueSource::kConstant, 0, 0},
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).read.ean13; }, WriteForm::kBanked,
       ValueSource::kConstant, 0, 1}};
  static WriteStep const dmp_00[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).read.ean13; }, WriteForm::kBanked,
       ValueSource::kParameterNonZero, 0, 0}};
  static WriteStep const x0[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).level; }, WriteForm::kBanked,
       ValueSource::kFactoryDefault, 0, 0},
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).uart.baud_rate; },
       WriteForm::kNoBank, ValueSource::kFactoryDefault, 0, 0}};
  static WriteStep const xx2f0[] = {
      {[](CommonPropertyHandle& r) -> CommonPropertyHandle const& { return Tree(r).bank; }, WriteForm::kNoBank,
       ValueSource::kConstant, 0, 8}};
  // Sorted by code and sub-id.
  static WriteRow const rows[] = {
      {Packed('B', '2'), 0, b2, 1},
      {Packed('K', '8'), 0, k8, 1},
      {Packed('X', '0'), 0, x0, 2},
      {Packed('B', 'R', 'A'), 0, bra, 1},
      {Packed('C', '3', '6'), 0, c36, 2},
      {Packed('D', 'E', '9'), 0x7, de9_4, 2},
      {Packed('D', 'M', 'P'), 0x33, dmp_00, 1},
      {Packed('X', '/', '0'), 0, xx2f0, 1},
  };
  // The number of rows follows the array, but the step count at the end of each row is written by
  // hand and must match its step array.
  static WriteTable const table{rows, sizeof rows / sizeof rows[0]};
  return table;
}

struct LanguageHarness {
  LanguageHarness() = default;
  // Clears the output first, so the returned text belongs to this input alone. The length is
  // passed along, so an input may contain zero bytes.
  std::string Run(std::string const& input) {
    out.text.clear();
    evaluator.Evaluate(input.data(), static_cast<unsigned>(input.size()), out);
    return out.text;
  }
  ConfigurationManager& Manager() { return settings.System(); }
  fixture::Root& T() { return settings.Tree(); }
  // Image 1 is the custom default and the banks follow it, so bank 3 is image 5.
  fixture::Struct& Bank(unsigned b) { return settings.Image(2 + b); }
  fixture::Struct& CustomDefault() { return settings.Image(1); }

  // Members are initialised in the order of declaration, and the command and the evaluator are
  // built from the settings. This member has to stay first, and the command before the evaluator.
  SettingsInstance<fixture::Root> settings;
  UniversalCommand command{settings.Tree(), FixtureRows()};
  UniversalCommandEvaluator evaluator{settings.System(), settings.Tree(), command};
  StringOutput out;
};

inline std::unique_ptr<LanguageHarness> MakeLanguage() { return std::make_unique<LanguageHarness>(); }

}  // namespace testing_support
}  // namespace zarn_configuration
