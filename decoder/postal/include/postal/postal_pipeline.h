// The stages that follow a postal symbol through a candidate region: the shared sub-frame (bar
// tracking, fringe flags, next scan lines), the first encounter on one scan line, the second
// encounter that extends the symbol stretch by stretch to both ends, and the last judgment that
// measures every bar and offers the states to the converters.
#pragma once

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"
#include "postal/bar_analyzer.h"
#include "postal/bar_height_converter.h"
#include "postal/common_postal_decoder.h"
#include "postal/fish_bone_tracking.h"
#include "postal/postal_converter.h"
#include "postal/postal_propertys.h"
#include "postal/postal_records.h"
#include "postal/sequential_process.h"

namespace DEC2DZarn {

using ScanElements = ArrayIterator<const ScanElement>;

// The pixel at line coordinate t of a segment, rounded to the nearest pixel either way along it (the
// tracking starts there: a point pulled towards the line's start lands on a thin bar's edge).
Point PostalLinePoint(const LineSegment& line, std::int32_t t);

// The runs of a picked line, the levels taken from its central half. A line that reaches from the
// bars far into clean paper has a flat central half: its runs are then found with the levels of the
// whole line (a noisy ground gave the central half slopes of its own, so only clean frames failed).
bool PostalScanLine(const ScanSubroutine& scan, const GrayImage& image, const StackInterface<PickLineElement>& samples,
                    StackInterface<ScanElement>* elements, unsigned* contrast);

// The bar-by-bar majority of at least three kept measurements of one kind, length and direction
// into data->states; false without one. Bars without a majority (two at most) are listed in ties
// with their second state, to be tried as well.
struct PostalTie {
  unsigned bar;
  char other;
};
bool PostalVoteStates(unsigned kind, PostalDecodeData* data, PostalTie* ties, unsigned* tieCount);

// No pixel darker than level within 0.75 to 1.5 bar pitches beyond either end of a measured symbol
// of the given number of bars, across its whole height (region corners 0-3 and 1-2 along its end
// bars, as the measurements leave them): a string that stopped short of the symbol's end reads as
// a shorter text under a weak check.
bool PostalQuietBeyondEnds(const GrayImage& image, const Region& region, unsigned bars, unsigned level);

class PostalCommonSubFrame {
 public:
  PostalCommonSubFrame(const PostalSequentialProcess& process, const PostalBarAnalyzer& analyzer,
                       const BarHeightConverter& converter, const FishBoneTracking& tracking)
      : process_(&process), analyzer_(&analyzer), converter_(&converter), tracking_(&tracking) {}

  // Half way between the current element's level and the next one's; false (the iterator moved)
  // when there is no next one.
  bool GetThreshold(ScanElements* it, unsigned short* threshold) const;
  bool TryContourTracking(const GrayImage& image, const LineSegment& scan, const Point& start, unsigned width,
                          unsigned mode, StackInterface<Point>* points, bool side, unsigned short threshold,
                          StackInterface<LineSegment>* bars) const;
  bool CalcBarLineSegment(const GrayImage& image, const Line& line, const Point& p, const Point& q,
                          LineSegment* bar) const;
  int CalcFringeStateValue(PostalDumbbellData* stretch, PostalDumbbellData* neighbour) const;
  int CalcNextScanLineSegment(const GrayImage& image, const LineSegment& scan, unsigned count, bool side,
                              const Point& edge, const Point& end, unsigned lineCount,
                              StackInterface<LineSegment>* bars, PostalDumbbellData* stretch,
                              StackInterface<CandidatePostalData>* candidates) const;

 private:
  const PostalSequentialProcess* process_;
  const PostalBarAnalyzer* analyzer_;
  const BarHeightConverter* converter_;
  const FishBoneTracking* tracking_;
};

class PostalFirstEncounter {
 public:
  PostalFirstEncounter(const ScanSubroutine& scan, const PostalCommonSubFrame& frame, const CommonPostalDecoder& common,
                       const PostalSequentialProcess& process)
      : scan_(&scan), frame_(&frame), common_(&common), process_(&process) {}

  int FirstEncount(const GrayImage& image, const LineSegment& scanLine, unsigned lineCount, bool flag,
                   const PtrVector& step, unsigned minCount, PickLineToolSet* tools, unsigned* bestCount,
                   PostalDecodeData* data) const;

 private:
  const ScanSubroutine* scan_;
  const PostalCommonSubFrame* frame_;
  const CommonPostalDecoder* common_;
  const PostalSequentialProcess* process_;
};

class PostalSecondEncounter {
 public:
  PostalSecondEncounter(const ScanSubroutine& scan, const PostalCommonSubFrame& frame, const CommonPostalDecoder& common,
                        const PostalSequentialProcess& process)
      : scan_(&scan), frame_(&frame), common_(&common), process_(&process) {}

  int NextEncount(const GrayImage& image, unsigned lineCount, bool atTop, bool strict, const PtrVector& step, bool* end,
                  PickLineToolSet* tools, PostalDecodeData* data) const;
  int CheckCandidateScanLine(const GrayImage& image, const LineSegment& line, const Point& anchor, unsigned lineCount,
                             const PostalDumbbellData& record, bool strict, unsigned groupCount, unsigned* threshold,
                             unsigned* count, CommonPostalDecoderOutputData* output,
                             PatternInfoForPostalDecoder* pattern, ScanElements* iterator, PickLineToolSet* tools,
                             StackInterface<unsigned>* positions, PostalDecodeData* data) const;

 private:
  const ScanSubroutine* scan_;
  const PostalCommonSubFrame* frame_;
  const CommonPostalDecoder* common_;
  const PostalSequentialProcess* process_;
};

// The eight converters in the order they are asked.
struct PostalConverterArray {
  static constexpr unsigned kCount = 8;
  PostalConverter* converter[kCount];
};

class PostalLastPatternJudgment {
 public:
  enum COMBINING_MODE : unsigned { kJoined = 0, kPerRecord = 1 };
  // Which measurement the last accepted string came from (for tests; no effect on decoding).
  enum Pass : unsigned { kNoPass = 0, kCoarseJoined = 1, kCoarsePerRecord = 2, kFine = 3, kVoted = 4 };
  Pass LastPass() const { return lastPass_; }

  PostalLastPatternJudgment(const ScanSubroutine& scan, const CommonPostalDecoder& common,
                            const PostalSequentialProcess& process, const PostalBarAnalyzer& analyzer,
                            const PostalCommonSubFrame& frame, const PostalPropertys& propertys,
                            const PostalConverterArray& converters, const BarHeightConverter& heights)
      : scan_(&scan),
        common_(&common),
        process_(&process),
        analyzer_(&analyzer),
        frame_(&frame),
        propertys_(&propertys),
        converters_(&converters),
        heights_(&heights) {}

  int JudgePattern(const GrayImage& image, bool flag, PickLineToolSet* tools, PostalDecodeData* data,
                   DecodedLabel& label) const;
  int ConvertToCharacter(unsigned kind, PostalDecodeData* data, DecodedLabel& label) const;
  int CalcBarHight(const GrayImage& image, bool flag, bool threeLengths, BarHeightConverter::BAR_HEIGHT_JUDGE_TYPE judge,
                   COMBINING_MODE mode, PickLineToolSet* tools, const PostalDumbbellData& record, unsigned index,
                   const LineSegment& previous, CommonPostalDecoderOutputData* output, LineSegment* sideOut,
                   PostalDecodeData* data) const;
  int CalcBarHightFine(const GrayImage& image, bool flag, bool threeLengths, COMBINING_MODE mode,
                       PickLineToolSet* tools, const PostalDumbbellData& record,
                       CommonPostalDecoderOutputData* output, PostalDecodeData* data) const;
  int GetBlackAndWhitePoint(const GrayImage& image, bool flag, COMBINING_MODE mode, PickLineToolSet* tools,
                            const PostalDumbbellData& record, ScanElements* iterator,
                            CommonPostalDecoderOutputData* output, PostalDecodeData* data,
                            StackInterface<unsigned>* positions) const;
  int JointDumbbellData(const StackInterface<PostalDumbbellData>& records, PostalDumbbellData* joined) const;
  int ExtendedLineSegment(unsigned length, PostalDumbbellData* record) const;

 private:
  const ScanSubroutine* scan_;
  const CommonPostalDecoder* common_;
  const PostalSequentialProcess* process_;
  const PostalBarAnalyzer* analyzer_;
  const PostalCommonSubFrame* frame_;
  const PostalPropertys* propertys_;
  const PostalConverterArray* converters_;
  const BarHeightConverter* heights_;
  mutable Pass lastPass_ = kNoPass;
  // The converter that took the last string ConvertToCharacter answered for.
  mutable const PostalConverter* accepted_ = nullptr;
};

}  // namespace DEC2DZarn
