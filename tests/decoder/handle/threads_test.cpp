// Decoder handles read side by side: four threads, each with its own handle over its own settings,
// decode every sample picture (every family the samples hold switched on) and read what one thread
// alone reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/dec2d_property.h"
#include "core/symbologies.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "imagefile/load_frame.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace threads_test {
namespace {

using DEC2DZarn::DEC2DProperty;
using Instance = zarn_configuration::SettingsInstance<zarn_configuration::configuration::Handle>;

struct Sample {
  std::string file;
  std::string expected;  // the data read, bytes
};

// "\xHH" back to its byte.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<Sample> Samples() {
  std::vector<Sample> samples;
  std::ifstream list(std::string(SAMPLES_DIR) + "/samples.txt");
  std::string line;
  while (std::getline(list, line)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) samples.push_back({line.substr(0, tab), Unescape(line.substr(tab + 1))});
  }
  return samples;
}

// The JSON object of the samples' settings command (`set "read":{...}`).
std::string SampleReads() {
  std::ifstream file(std::string(SAMPLES_DIR) + "/settings");
  std::string command;
  std::getline(file, command);
  const std::size_t open = command.find('{');
  return open == std::string::npos ? std::string() : command.substr(open);
}

class TextInput : public zarn_configuration::InputStream {
 public:
  explicit TextInput(const char* text) : text_(text) {}
  bool Read(char& c) override {
    if (*text_ == 0) return false;
    c = *text_++;
    return true;
  }

 private:
  const char* text_;
};

// A handle over settings of its own: factory settings with the samples' families switched on, and the
// add-ons, as the application has them.
struct OwnHandle {
  OwnHandle() : settings(new Instance) {
    TextInput at("read");
    zarn_configuration::PeekTakeInputStream pathIn(at);
    zarn_configuration::CommonPropertyHandle* h = settings->Tree().Move(pathIn);
    const std::string reads = SampleReads();
    TextInput value(reads.c_str());
    zarn_configuration::PeekTakeInputStream in(value);
    written = h != &settings->System().Null() && h->Read(in, 0) && settings->System().Commit();
    record.reset(new DEC2DProperty(settings->Tree()));
    DEC2D_SetDec2DProperty(record.get());
    handle = DEC2D_CreateDecoderHandle();
    DEC2D_SetDec2DProperty(nullptr);
    if (handle != nullptr) DEC2D_ADDONS_ImplementSingletonOCR(handle);
  }
  ~OwnHandle() { DEC2D_DeleteDecoderHandle(handle); }
  OwnHandle(const OwnHandle&) = delete;
  OwnHandle& operator=(const OwnHandle&) = delete;

  std::unique_ptr<Instance> settings;
  std::unique_ptr<DEC2DProperty> record;
  DEC2D_HANDLE handle = nullptr;
  bool written = false;
};

// What a frame gave: each label as symbology and data, in the order delivered.
struct Reads {
  std::vector<std::string> labels;
  bool productKeys = true;
};

bool Collect(void* context, const tagDecodedLabel* label) {
  Reads& reads = *static_cast<Reads*>(context);
  const std::uint32_t symbology = DEC2D_GetSymbology(label->identifier);
  const std::string data(label->data, label->length);
  char head[16];
  std::snprintf(head, sizeof head, "%u:", static_cast<unsigned>(symbology));
  reads.labels.push_back(head + data);
  // As readerd-decode takes them: the search looks on for further symbols, except past the Code 128
  // of 15 bytes a product key stands above, which the application takes.
  return reads.productKeys && symbology == SYMBOLOGY_CODE128 && data.size() == 15;
}

std::vector<std::string> Decode(DEC2D_HANDLE handle, const std::vector<std::uint16_t>& frame) {
  Reads reads;
  DEC2D_ImplementFormatter(handle, &reads, 0, 0, Collect);
  DEC2D_OnTriggerDown(handle);
  std::vector<std::uint16_t> pixels = frame;  // the decoder may filter its frame in place
  DEC2D_Main(handle, imagefile::kWidth, imagefile::kHeight - 1, imagefile::kWidth, pixels.data(), nullptr);
  return reads.labels;
}

bool Holds(const std::vector<std::string>& labels, const std::string& data) {
  for (const std::string& l : labels) {
    if (l.compare(l.find(':') + 1, std::string::npos, data) == 0) return true;
  }
  return false;
}

// Under a sanitizer one pass over the pictures finds every race; the optimised builds take more
// turns, so that the handles meet inside the same steps often.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kThreads = 4;

struct Case {
  const char* name;
  std::vector<std::string> files;  // empty: every sample
  int rounds, sanitizedRounds;     // passes over the pictures per thread
};

const Case kCases[] = {
    {"every family", {}, 2, 1},
    // The families that correct their codewords, each thread on another of them at a time: the
    // corrector's work arrays were once one process-wide object.
    {"Reed-Solomon families",
     {"aztec.png", "aztec_full_range.png", "qr_code.png", "micro_qr.png", "data_matrix.png", "pdf417.png",
      "micro_pdf417.png", "gs1_composite.png", "dot_code.png", "australia_post.png", "mailmark.png"},
     30,
     2},
};

TEST(DecoderThreads, FourHandlesOnFourThreadsReadAsOneThreadAlone) {
  std::vector<Sample> all = Samples();
  ASSERT_GE(all.size(), 30u);
  std::unique_ptr<OwnHandle> handles[kThreads];
  for (auto& h : handles) {
    h.reset(new OwnHandle);
    ASSERT_TRUE(h->written);
    ASSERT_NE(h->handle, nullptr);
  }
  for (const Case& c : kCases) {
    std::vector<Sample> samples;
    for (const Sample& s : all) {
      bool listed = c.files.empty();
      for (const std::string& f : c.files) listed = listed || f == s.file;
      if (listed) samples.push_back(s);
    }
    ASSERT_EQ(samples.size(), c.files.empty() ? all.size() : c.files.size()) << c.name;
    std::vector<std::vector<std::uint16_t>> frames(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ASSERT_TRUE(imagefile::LoadCameraFrame(std::string(SAMPLES_DIR) + "/" + samples[i].file, frames[i]))
          << samples[i].file;
    }

    // One thread alone: every sample reads its data.
    std::vector<std::vector<std::string>> alone(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      alone[i] = Decode(handles[0]->handle, frames[i]);
      EXPECT_TRUE(Holds(alone[i], samples[i].expected)) << c.name << ", " << samples[i].file;
    }

    // Four side by side, each starting at another sample, so that different families decode at once.
    const std::size_t n = samples.size();
    const std::size_t turns = static_cast<std::size_t>(kSanitized ? c.sanitizedRounds : c.rounds) * n;
    const auto picture = [n](int thread, std::size_t turn) {
      return (turn + static_cast<std::size_t>(thread) * n / kThreads) % n;
    };
    std::vector<std::vector<std::string>> seen[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      seen[t].assign(turns, {});
      threads.emplace_back([&, t] {
        for (std::size_t k = 0; k < turns; ++k) seen[t][k] = Decode(handles[t]->handle, frames[picture(t, k)]);
      });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
      for (std::size_t k = 0; k < turns; ++k) {
        const std::size_t i = picture(t, k);
        EXPECT_EQ(seen[t][k], alone[i]) << c.name << ", thread " << t << ", " << samples[i].file;
      }
    }
  }
}

}  // namespace
}  // namespace threads_test
