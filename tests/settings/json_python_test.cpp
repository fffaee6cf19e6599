// The writer's numbers and strings must parse back with Python's json module.
#include <gtest/gtest.h>

#include <cstdio>

#include "test_streams.h"

namespace json_python_test {

namespace {

using namespace testing_settings;
namespace js = zarn_configuration::json;

// What the writer produces must parse back with an independent JSON reader.
TEST(JsonDifferential, PythonReadsWhatWeWrite) {
  std::string doc = "[";
  long long const numbers[] = {0, 1, -1, 65535, INT64_MIN, INT64_MAX, 1234567890123LL};
  for (long long n : numbers) {
    TextOutput out;
    js::WriteNumber(out, n);
    doc += out.text + ",";
  }
  unsigned const text[] = {'a', '"', '\\', '/', 8, 9, 10, 12, 13, 0x20, 0x7E, 0x007500E9u, 0x00754E2Du};
  TextOutput out;
  js::WriteString(out, text, sizeof text / sizeof text[0]);
  doc += out.text + "]";
  std::string script = "python3 -c 'import json,sys; v=json.load(sys.stdin); print(ascii(v))' <<'EOF'\n" + doc + "\nEOF\n";
  FILE* pipe = popen(script.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  char line[512] = {};
  size_t n = fread(line, 1, sizeof line - 1, pipe);
  int status = pclose(pipe);
  if (status != 0 && n == 0) GTEST_SKIP() << "python3 is not available";
  EXPECT_EQ(0, status);
  EXPECT_EQ(std::string("[0, 1, -1, 65535, -9223372036854775808, 9223372036854775807, 1234567890123, "
                        "'a\"\\\\/\\x08\\t\\n\\x0c\\r ~\\xe9\\u4e2d']\n"),
            line);
}

}  // namespace

}  // namespace json_python_test
