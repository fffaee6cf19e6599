// The host end of an image transfer on a pty master: reads whole frames, checks their checksum
// and end byte, and answers each from a script.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

using Bytes = std::vector<unsigned char>;

struct Received {
  int block;
  Bytes payload;
};

// The host end of the line: reads whole frames and answers each from a script keyed by block and
// attempt ('-' for silence); ACK when the script says nothing. It stops after one frame of an
// all-at-once transfer or once the last block is acknowledged.
class Host {
 public:
  explicit Host(int master) : master_(master) {}

  void Answer(int block, int attempt, char reply) { script_[{block, attempt}] = reply; }

  void Run(bool allAtOnce) {
    thread_ = std::thread([this, allAtOnce] {
      Serve(allAtOnce);
      finished_ = true;
    });
  }
  // True once the host stopped by itself: the transfer ended or the line went quiet.
  bool finished() const { return finished_; }
  // True once the first byte of a frame came.
  bool started() const { return started_; }
  // Called once the sender is done: the host stops when nothing more comes.
  void Join() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::vector<Received> frames;
  bool broken = false;

 private:
  void Serve(bool allAtOnce) {
    for (;;) {
      Bytes head;
      if (!Read(head, 1, kQuietMs)) return;
      started_ = true;
      Bytes more;
      if (!Read(more, 6, kQuietMs)) return;
      head.insert(head.end(), more.begin(), more.end());
      const std::uint32_t n = static_cast<std::uint32_t>(head[3]) << 24 | head[4] << 16 | head[5] << 8 | head[6];
      Bytes rest;
      if (head[0] != 0x21 || n > (1u << 21) || !Read(rest, n + 3, kQuietMs)) {
        broken = true;
        return;
      }
      Received r{head[1] << 8 | head[2], Bytes(rest.begin(), rest.begin() + n)};
      std::uint32_t sum = 0;
      for (std::uint32_t k = 0; k < n; ++k) sum += (k + 1) * r.payload[k];
      if ((sum & 0xFFFF) != static_cast<std::uint32_t>(rest[n] << 8 | rest[n + 1]) || rest[n + 2] != 0x0D)
        broken = true;
      const int attempt = attempts_[r.block]++;
      frames.push_back(std::move(r));
      auto it = script_.find({frames.back().block, attempt});
      const char reply = it == script_.end() ? 0x06 : it->second;
      if (reply != '-') {
        const unsigned char b = static_cast<unsigned char>(reply);
        if (::write(master_, &b, 1) != 1) broken = true;
      }
      if (IsHeader(frames.back())) frameCount_ = frames.back().payload[43] << 8 | frames.back().payload[44];
      if (allAtOnce || (reply == 0x06 && frames.back().block != 0 && frames.back().block + 1 == frameCount_)) return;
    }
  }

  bool Read(Bytes &out, std::size_t n, int timeoutMs) {
    out.clear();
    while (out.size() < n) {
      pollfd p{master_, POLLIN, 0};
      int waited = 0;
      while (::poll(&p, 1, 20) <= 0) {
        waited += 20;
        if (done_ || waited >= timeoutMs) return false;
      }
      unsigned char buf[4096];
      const ssize_t got = ::read(master_, buf, std::min(sizeof buf, n - out.size()));
      if (got <= 0) return false;
      out.insert(out.end(), buf, buf + got);
    }
    return true;
  }

  // How long the line may stay quiet before the host gives up, unless told the sender is done: a
  // sanitizer build on a loaded machine may take seconds over a frame.
  static constexpr int kQuietMs = 60000;

  static bool IsHeader(const Received &r) { return r.block == 0 && r.payload.size() == 256; }

  int master_;
  int frameCount_ = -1;
  std::map<std::pair<int, int>, char> script_;
  std::map<int, int> attempts_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> started_{false};
};

}  // namespace testkit
