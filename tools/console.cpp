/*
 * Carries reader commands from a pipe or a terminal to the command language and its replies back.
 * The descriptor streams buffer bytes around read and write. RunPipe hands raw bytes straight to
 * Evaluate, while RunTerminal turns each typed line into a frame and shows replies through
 * VisibleOutputStream. Both go through ReaderLanguage first, so the executors are installed before
 * any input is evaluated.
 */
#include "tools/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "commands/command_language.h"
#include "commands/composite_executors.h"
#include "commands/simple_executors.h"

namespace readerd_console {

using zarn_configuration::GetCommandLanguage;

// True means only that the byte is buffered; it reaches the descriptor when a later Write finds
// the buffer full, or on Flush.
bool FdOutputStream::Write(char c) {
  if (used_ == sizeof buffer_ && !Flush()) return false;
  buffer_[used_++] = c;
  return true;
}

// A short write continues from done: if 100 bytes are pending and 60 go out, the next call offers
// the last 40. A failure is sticky: failed_ stays set, and later calls drop what is buffered and
// return false without writing.
bool FdOutputStream::Flush() {
  unsigned done = 0;
  while (done < used_ && !failed_) {
    ssize_t const n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed_ = true;
    else done += static_cast<unsigned>(n);
  }
  used_ = 0;
  return !failed_;
}

bool FdInputStream::Read(char& c) {
  if (position_ == size_) {
    ssize_t n;
    do {
      n = ::read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    // End of input and a read error both return false, with position_ still equal to size_, so
    // another call reads again.
    if (n <= 0) return false;
    size_ = static_cast<unsigned>(n);
    position_ = 0;
  }
  c = buffer_[position_++];
  return true;
}

bool VisibleOutputStream::Write(char c) {
  switch (c) {
    case 0x06:
      return out_.Write("<ACK>\n");
    case 0x15:
      return out_.Write("<NAK>\n");
    case 0x0D:
      return out_.Write('\n');
    default:
      return out_.Write(c);
  }
}

namespace {

// The language with the simple and composite executors hung into its command set, as the reader starts it.
zarn_configuration::CommandLanguage& ReaderLanguage() {
  // The static initialiser runs once, so repeated calls do not install the executors again.
  static zarn_configuration::CommandLanguage& language = [] () -> zarn_configuration::CommandLanguage& {
    zarn_configuration::CommandLanguage& l = GetCommandLanguage();
    zarn_configuration::InstallSimpleExecutors(l.Command());
    zarn_configuration::InstallCompositeExecutors(l.Command());
    return l;
  }();
  return language;
}

}  // namespace

void RunPipe(zarn_configuration::InputStream& in, zarn_configuration::OutputStream& out) {
  ReaderLanguage();  // hangs the language into the library before the first byte
  zarn_configuration::Evaluate(in, out);
  out.Flush();
}

namespace {

// Code commands are answered by the application, which is not here: the console says how each
// typed frame went instead.
class FrameOutcome : public zarn_configuration::Observer {
 public:
  FrameOutcome(zarn_configuration::OutputStream& out, char const* text) : out_(out), text_(text) {}
  bool Update() override {
    out_.Write(text_);
    out_.Flush();
    return true;
  }

 private:
  zarn_configuration::OutputStream& out_;
  char const* text_;
};

}  // namespace

void RunTerminal(std::FILE* in, zarn_configuration::OutputStream& out, bool prompt) {
  VisibleOutputStream visible(out);
  FrameOutcome succeeded(out, "(done)\n");
  FrameOutcome excepted(out, "(not done)\n");
  zarn_configuration::CommandLanguage& language = ReaderLanguage();
  // Both observers are locals of this function, so they are deleted from the subjects before it
  // returns.
  language.Evaluator().SucceedSubject().Push(succeeded);
  language.Evaluator().ExceptedSubject().Push(excepted);
  std::string frame;
  char line[4096];
  for (;;) {
    if (prompt) {
      out.Write("> ");
      out.Flush();
    }
    if (std::fgets(line, sizeof line, in) == nullptr) break;
    std::size_t length = std::strlen(line);
    bool const whole = length > 0 && line[length - 1] == '\n';
    if (whole) --length;
    frame.append(line, length);
    // A 5000-character line arrives as 4095 characters, then 905 and the newline. A last line
    // without a newline is still evaluated, because end of file is set.
    if (!whole && !std::feof(in)) continue;  // a line longer than the buffer goes on
    // Typing AB sends the four bytes 1B 41 42 0D.
    std::string const bytes = "\x1b" + frame + "\r";
    frame.clear();
    language.Evaluator().Evaluate(bytes.data(), static_cast<unsigned>(bytes.size()), visible);
    visible.Flush();
  }
  language.Evaluator().SucceedSubject().Delete(succeeded);
  language.Evaluator().ExceptedSubject().Delete(excepted);
  if (prompt) out.Write("\n");
  out.Flush();
}

}  // namespace readerd_console
