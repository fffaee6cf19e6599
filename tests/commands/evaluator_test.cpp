/*
 * Feeds framed bytes to the evaluator and compares what happened as one string. Harness wires a
 * recording command set, four observers and an executor for refused tokens to one shared log, so
 * the order of runs, refusals and notifications shows as letters: R(..) a command ran, X(..) the
 * executor was given a token, H handled, U unhandled, S succeeded, E excepted. Tests build a fresh
 * harness per case, since an open command carries over between calls to Run. The last test
 * silences most of the logging so that only the evaluator's own allocations are counted.
 */
#include "commands/evaluator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture_tree.h"
#include "recording_command.h"
#include "test_support.h"
#include "support/alloc_counter.h"

namespace zarn_configuration {
namespace evaluator_test {
namespace {

using testing_support::RecordingCommand;
using testing_support::SinkOutput;
using testing_support::StringOutput;

// Appends one letter to the log when notified.
class LogObserver : public Observer {
 public:
  // Keeps a reference to the log, so the string has to outlive the observer.
  LogObserver(std::string& log, char letter) : log_(log), letter_(letter) {}
  bool Update() override {
    log_ += letter_;
    return true;
  }

 private:
  std::string& log_;
  char letter_;
};

// Takes the tokens the command set refuses and writes each as X(token). A frame whose tokens
// reached it also ends with a call of length 0, logged as X(), which is how the cases see that it
// heard the end.
class LogExecutor : public UndefinedCommandExecutor {
 public:
  explicit LogExecutor(std::string& log) : log_(log) {}
  bool Execute(char const* token, unsigned length, InputStream&, OutputStream&) override {
    log_ += "X(";
    for (unsigned i = 0; i < length; ++i) {
      // Without the cast a high byte could be a negative char and print as FFFFFF80 instead of 80.
      unsigned char const b = static_cast<unsigned char>(token[i]);
      if (b < 0x20 || b >= 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\%02X", b);
        log_ += hex;
      } else {
        log_ += static_cast<char>(b);
      }
    }
    log_ += ")";
    // The answer decides the next letter: true gives H, as in X(Q3)H, and false gives U, after
    // which the frame ends in E.
    return answer;
  }
  bool answer = true;

 private:
  std::string& log_;
};

// The evaluator over a small tree, with a command set that records what runs.
struct Harness {
  // Wiring happens in the body because the log and the observers are declared after the evaluator
  // and exist only once all members are built.
  Harness() {
    command.log = &log;
    evaluator.HandledSubject().Push(handled);
    evaluator.UnhandledSubject().Push(unhandled);
    evaluator.SucceedSubject().Push(succeed);
    evaluator.ExceptedSubject().Push(excepted);
    evaluator.SetUndefinedCommandExecutor(executor);
  }
  // Passes the length explicitly, so zero bytes inside the input are sent too. Replies gather in
  // out over several calls.
  void Run(std::string const& input) { evaluator.Evaluate(input.data(), static_cast<unsigned>(input.size()), out); }

  SettingsInstance<fixture::Root> settings;
  RecordingCommand command;
  // Built from settings and command, which therefore must stay declared above it.
  UniversalCommandEvaluator evaluator{settings.System(), settings.Tree(), command};
  std::string log;
  LogObserver handled{log, 'H'};
  LogObserver unhandled{log, 'U'};
  LogObserver succeed{log, 'S'};
  LogObserver excepted{log, 'E'};
  LogExecutor executor{log};
  StringOutput out;
};

// Members point at one another, for example command.log at log, so a harness must keep one
// address; the heap object is handed around without being copied.
std::unique_ptr<Harness> MakeHarness() { return std::make_unique<Harness>(); }

struct LogCase {
  char const* name;
  std::string input;
  bool executorAnswer;
  char const* log;
};

// Worked case "[C36Q1Q2Q3": the code and Q1 give HH, Q2 completes the command, so R(C36) comes
// before its own H, Q3 no longer fits and goes to the executor as X(Q3)H, and CR adds X()H and
// then S.
TEST(EvaluatorTest, TokensAndNotifications) {
  std::string const longText(2049, 'x');
  LogCase const cases[] = {
      {"escape inside a frame", "\x1bQ0\x1bQ1\r", true, "X(Q0)HX()X(\\1BQ)HX()X(1)HX()S"},
      {"code runs at its token", "\x1bZ2\r", true, "R(Z2)HS"},
      {"two CRs", "\x1bZ2\r\r", true, "R(Z2)HSS"},
      {"CR before any frame", "\r", true, "E"},
      {"one of two digits runs at CR", "\x1b[C36Q1\r", true, "HHR(C36)S"},
      {"two digits run at the second", "\x1b[C36Q1Q2\r", true, "HHR(C36)HS"},
      {"third digit refused, taken", "\x1b[C36Q1Q2Q3\r", true, "HHR(C36)HX(Q3)HX()S"},
      {"third digit refused, not taken", "\x1b[C36Q1Q2Q3\r", false, "HHR(C36)HX(Q3)UX()UE"},
      {"four-character code", "\x1b]ABCD\r", true, "X(]ABCD)HX()S"},
      {"optional sub-id left out", "\x1b[C20\r", true, "HR(C20)S"},
      {"sub-id given", "\x1b[C20Q3\r", true, "HR(C20/6)HS"},
      {"high-byte token", "\x1b\x82" "AB\r", true, "X(\\80AB)HX()S"},
      {"word command ends the frame", "\x1bsave\r", true, ""},
      {"CR after a word command", "\x1bsave\r\r", true, "S"},
      {"word after code tokens: their outcome first", "\x1bZ2save\r", true, "R(Z2)HS"},
      {"word after a refused token", "\x1bXJsave\r", false, "X(XJ)UX()UE"},
      {"quoted text too long", "\x1b'" + longText + "'\r", true, "UE"},
      {"open command ended by the next", "\x1b[C36Q1Z2\r", true, "HHR(C36)R(Z2)HS"},
      {"failing command at its own token", "\x1b[EGOQ1\r", false, "HX(Q1)UX()UE"},
  };
  for (LogCase const& c : cases) {
    auto h = MakeHarness();
    h->executor.answer = c.executorAnswer;
    h->Run(c.input);
    EXPECT_EQ(h->log, c.log) << c.name;
  }
}

// Text without ESC or CR is run as one whole frame through the stream overload: Z2 runs and S
// follows at the end of the stream.
TEST(EvaluatorTest, BareCommandTextAsOneFrame) {
  auto h = MakeHarness();
  UniversalCommandMemoryInputStream text("Z2", 2);
  PeekTakeInputStream in(text);
  h->evaluator.Evaluate(in, h->out);
  h->evaluator.Evaluate("\x1b[C20\r", h->out);  // a zero-terminated text
  EXPECT_EQ(h->log, "R(Z2)HSHR(C20)S");
}

TEST(EvaluatorTest, SplittingAtEveryByteGivesTheSameLog) {
  // The literal is broken after \x82 because A and B are hex digits and would otherwise be read as
  // part of the escape.
  std::string const input =
      "junk\x1bQ0\x1bQ1\r\x1b[C36Q1Q2Q3\r\r\x1b]ABCD'a''b'[ED0'xy''z'\x82" "AB\r\x1bsave\r\r\x1b}0000000000000012"
      "\x1b[C20Q3Z2\r";
  auto whole = MakeHarness();
  whole->Run(input);
  // Two empty logs would compare equal at every split, so the reference must hold something first.
  ASSERT_FALSE(whole->log.empty());
  // Both ends are included, so one half is empty at k = 0 and at k = input.size(). State kept
  // between the two calls has to make up for the cut wherever it falls, even inside a quoted text
  // or a number.
  for (std::size_t k = 0; k <= input.size(); ++k) {
    auto split = MakeHarness();
    split->Run(input.substr(0, k));
    split->Run(input.substr(k));
    ASSERT_EQ(split->log, whole->log) << "split at " << k;
    ASSERT_EQ(split->out.text, whole->out.text) << "split at " << k;
  }
}

TEST(EvaluatorTest, TokenShapes) {
  struct Case {
    std::string input;
    std::vector<long long> values;  // the first parameter's values
    long long number;
  };
  // A doubled quote yields one quote character, typed digits arrive as characters ('1', not 1),
  // and a high byte is sign-extended: 0xAD becomes 173 - 256 = -83. The row with zero bytes gives
  // its length, 12, because a plain literal would stop at the first zero; its bytes 75 01 00 make
  // the single value 0x750100.
  Case const cases[] = {
      {"\x1b[ED0'ab''c'\r", {'a', 'b', '\'', 'c'}, 0},
      {"\x1b[ED0'abc\r", {'a', 'b', 'c'}, 0},  // still open at CR: the text is what follows the quote
      {"\x1b[ED0'\r", {}, 0},                  // a lone quote carries no text
      {"\x1b[ED0''\r", {}, 0},
      {"\x1b[ED0'a\xAD" "b'\r", {'a', -83, 'b'}, 0},
      {std::string("\x1b[ED0{/\0\x75\x01\0\r", 12), {0x750100}, 0},  // a marked two-byte code, raw
      {"\x1b[ED0Q1'ab'\r", {'1', 'a', 'b'}, 0},
      {"\x1b[C35}0000000000000123\r", {123}, 123},
      {"\x1b[C3507\r", {7}, 7},
  };
  for (Case const& c : cases) {
    auto h = MakeHarness();
    h->Run(c.input);
    // Must abort rather than continue, as the parameter read next belongs to the command that was
    // reached.
    ASSERT_EQ(h->command.reached.size(), 1u) << c.input;
    ParameterReader const& p = h->command.Parameter(0);
    EXPECT_EQ(p.Number(), c.number) << c.input;
    // Also an abort: the loop runs to p.Count() and would index past c.values if the sizes
    // differed.
    ASSERT_EQ(p.Count(), c.values.size()) << c.input;
    for (unsigned i = 0; i < p.Count(); ++i) EXPECT_EQ(p.Values()[i], c.values[i]) << c.input;
  }
}

// Three typed values plus 2046 quoted ones make 2049. The text is refused as a whole and passed to
// the executor with its opening quote, and the command never runs.
TEST(EvaluatorTest, QuotedTextBeyondTheReaderIsRefused) {
  auto h = MakeHarness();
  std::string const text(2046, 'x');
  h->Run("\x1b[ED0Q1Q2Q3'" + text + "'\r");
  EXPECT_TRUE(h->command.reached.empty());
  EXPECT_NE(h->log.find("X('"), std::string::npos);
}

TEST(EvaluatorTest, FrameEndEndsItsCommand) {
  // A frame is one request: the command it leaves open runs at its end when what it was given
  // suffices, else it is dropped; the executor hears the end of its own; the next frame starts anew.
  // A word ends the frame's code command as its CR would, and its outcome (S or E) comes first.
  struct Case {
    char const* name;
    std::vector<std::string> frames;
    char const* log;
  } const cases[] = {
      {"missing parameter, then a code", {"\x1b[DPF\r", "\x1b[Z9\r"}, "HUEX([Z9)HX()S"},
      {"missing parameter, then a digit", {"\x1b[DPF\r", "\x1bQ1\r"}, "HUEX(Q1)HX()S"},
      {"short sub-id reader left open", {"\x1b[EBXQ0Q5\r", "\x1bQ0\r"}, "HHHUEX(Q0)HX()S"},
      {"code token still open at CR", {"\x1b]EBX\r", "\x1bQ0Q0Q5\r"}, "HUEX(Q0)HX(Q0)HX(Q5)HX()S"},
      {"word ends the frame: open command runs", {"\x1b[C36Q1save\r", "\x1bQ2\r"}, "HHR(C36)SX(Q2)HX()S"},
      {"word ends the frame: short command dropped", {"\x1b[EBXQ0Q5save\r", "\x1bQ0\r"}, "HHHUEX(Q0)HX()S"},
      {"word ends the frame: the executor hears it", {"\x1b]ABCDsave\r", "\x1bQ1\r"}, "X(]ABCD)HX()SX(Q1)HX()S"},
      {"word alone: no outcome of codes", {"\x1bsave\r", "\x1bZ2\r"}, "R(Z2)HS"},
  };
  // One harness serves all frames of a case, so anything left over from the first would show in
  // the second. For "[DPF" then "[Z9" the log is H, then UE as the short command is dropped at CR,
  // then X([Z9)HX()S for a frame of its own.
  for (Case const& c : cases) {
    auto h = MakeHarness();
    for (std::string const& frame : c.frames) h->Run(frame);
    EXPECT_EQ(h->log, c.log) << c.name;
  }
}

TEST(EvaluatorTest, WordScannerFindsTheWordsTheEvaluatorRuns) {
  // Every word command answers (ACK, NAK or text); the code commands here answer nothing.
  struct Case {
    std::string body;  // between ESC and CR
    bool word;
  } const cases[] = {
      {"set \"bank\":1", true},
      {"Z2save", true},
      {"[C36Q1get /bank", true},
      {"]ABCDsave", true},
      {"'abc'get", true},
      {"'a''get'", false},
      {"'abc", false},
      {"]save", false},
      {"{abcde", false},
      {"\x82sa", false},
      {"\x82saget", true},
      {"ZZs", true},
      {"Zs", false},
      {"Q1", false},
      {"Q1\rset \"bank\":1", false},  // a CR ends the frame; what follows is no frame's
  };
  // Runs the same body through the evaluator and the scanner and expects them to agree. Token
  // lengths decide the outcome: "Zs" is one two-character token, while "ZZs" leaves an s over to
  // start a word, and the doubled quote in 'a''get' keeps the text open.
  for (Case const& c : cases) {
    auto h = MakeHarness();
    h->Run("\x1b" + c.body + "\r");
    FrameWordScanner scanner;
    // Start takes the place of ESC, which is not fed to the scanner.
    scanner.Start();
    for (char b : c.body) scanner.Feed(b);
    EXPECT_EQ(!h->out.text.empty(), c.word) << c.body;
    EXPECT_EQ(scanner.WordCommand(), c.word) << c.body;
  }
}

// The 2049 letters get a single NAK (0x15), and the rest of the line up to CR is skipped without
// an outcome letter. The next frame then runs normally.
TEST(EvaluatorTest, OverLongWordAnswersNakAndSkipsItsLine) {
  auto h = MakeHarness();
  h->Run("\x1b" + std::string(2049, 'a') + "\"x\":1\r\x1bZ2\r");
  EXPECT_EQ(h->out.text, "\x15");
  EXPECT_EQ(h->log, "R(Z2)HS");
  auto ok = MakeHarness();
  ok->Run("\x1b" + std::string(2048, 'a') + "\r");
  EXPECT_EQ(ok->out.text, "\x15");  // a word that names nothing
}

TEST(EvaluatorTest, NothingAllocatedWhileEvaluating) {
  auto h = MakeHarness();
  std::string input;
  for (int i = 0; i < 10000; ++i) {
    static char const* const mixed[] = {"\x1bZ2\r", "\x1b[C36Q1Q2Q3\r", "\x1b]ABCD\r", "\x1b[ED0'ab''c'\r",
                                        "\x1bsave\r", "\x1bget /level\r", "\x1bset \"level\":7\r", "\r"};
    input += mixed[i % 8];
  }
  SinkOutput sink;
  // With a log set, the recorder builds strings for every run, and those could be counted as
  // allocations. The observers are cleared because they append to the log as well.
  h->command.log = nullptr;
  h->evaluator.HandledSubject().Clear();
  h->evaluator.UnhandledSubject().Clear();
  h->evaluator.SucceedSubject().Clear();
  h->evaluator.ExceptedSubject().Clear();
  // Three of the eight inputs reach a command, 3750 entries in 10000 rounds, so push_back never
  // has to grow the vector.
  h->command.reached.reserve(20000);
  // The executor still logs its tokens, so its string gets room in advance.
  h->log.reserve(1u << 20);
  // Created last, after the setup above has done its own allocating.
  testkit::AllocationCounter counter;
  h->evaluator.Evaluate(input.data(), static_cast<unsigned>(input.size()), sink);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace evaluator_test
}  // namespace zarn_configuration
