// The machine-readable zones of passports, visas and travel documents (OCR-B): two lines of 44 or
// 36 characters, or three of 30. Each line is read with the string reader under the zone's
// per-position character kinds, the check digits are tested (with one 'O'-to-'0' retry), and the
// label carries the lines without separator, or their JSON object. A cell that two samples match
// about alike is read with both: the zone stands when exactly one choice passes its checks.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/ocr_interfaces.h"
#include "ocr/document_checks.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class PassPortZoneReader final : public PassPortReader {
 public:
  static constexpr unsigned kLine = 44;
  static constexpr unsigned kJsonRecords = 90;
  static constexpr unsigned kTableBytes = 11140;

  PassPortZoneReader(SharedMemoryDistributor& scratch, const StringReader& reader, const TravelDocumentSettings& settings);
  PassPortZoneReader(const PassPortZoneReader&) = delete;
  PassPortZoneReader& operator=(const PassPortZoneReader&) = delete;

  bool Ready() const { return ready_; }
  unsigned CarvedBytes() const { return carved_; }

  bool Start(const GrayImage& image, const StringLine& line1, const StringLine& line2, unsigned count, bool gaussian,
             DecodedLabel& label) const override;
  bool Start(const GrayImage& image, const StringLine& line1, const StringLine& line2, const StringLine& line3,
             unsigned count, bool gaussian, DecodedLabel& label) const override;

  // One reading attempt each.
  bool StartPart(const GrayImage& image, const StringLine& line1, const StringLine& line2, unsigned count,
                 bool gaussian, DecodedLabel& label) const;
  bool StartPart(const GrayImage& image, const StringLine& line1, const StringLine& line2, const StringLine& line3,
                 unsigned count, bool gaussian, DecodedLabel& label) const;
  // Entry i: from centre i of `from` to centre i of `to`; past either line's centres the last pair.
  static bool CalcScaleVectors(const StringLine& from, const StringLine& to, unsigned count,
                               VariableLengthVirtualArray<Vector>& vectors);

 private:
  // Reads one line into text and records; a reading cut by a full store goes on with what it has.
  // The reading's doubtful cells are added to the zone's; too many fail the line.
  bool ReadLine(const GrayImage& image, const StringLine& line, unsigned index,
                const VirtualArray<const std::int32_t>& kinds, bool gaussian,
                StackInterface<CharacterOptionalData>& records, StackInterface<char>& text,
                LineSegment& segment) const;
  // Tries every choice of the doubtful cells against check (over text_); true when exactly one
  // passes, which the texts and check's output then hold.
  template <typename Check>
  bool Settle(unsigned lines, Check check) const;
  bool WriteJson(unsigned lines, DecodedLabel& label) const;
  static VirtualArray<const std::int32_t> Kinds(const std::int32_t* table, unsigned count) {
    return VirtualArray<const std::int32_t>{table, count};
  }

  const StringReader& reader_;
  const TravelDocumentSettings& settings_;
  bool ready_ = false;
  unsigned carved_ = 0;
  // The kind tables as the string reader takes them.
  std::int32_t passportKinds_[44];
  std::int32_t visaKinds_[44];
  std::int32_t travel2Kinds_[36];
  std::int32_t travel1Kinds_[60];
  mutable StackInterface<char> text_[3]{};
  mutable StackInterface<CharacterOptionalData> records_[3]{};
  mutable StackInterface<CharacterOptionalData> json_{};
  mutable VariableLengthVirtualArray<Vector> vectors_{nullptr, 0};
  // The doubtful cells of the zone being read: at most four, sixteen choices.
  struct ZoneDoubt {
    unsigned line;
    unsigned position;
    char alternative;
  };
  static constexpr unsigned kZoneDoubts = 4;
  mutable ZoneDoubt doubts_[kZoneDoubts] = {};
  mutable unsigned doubtCount_ = 0;
};

}  // namespace DEC2DZarn
