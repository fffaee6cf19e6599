// Integer geometry and the common helpers: worked examples of lines, intersections, angles,
// rotation, fits, clipping and line positions.
#include "legacy_core/geometry.h"
#include "../legacy/bound_engine.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy_core/common_helpers.h"
#include "legacy_core/engine_state.h"
#include "legacy/engine.h"

namespace geometry_test {

namespace {

using namespace legacy;

// Engine() hands out state that outlives one test, so the image info is saved before each test and
// put back after it. The tests rely on the 640 x 480 size set here: the clipping answers 639 and
// 479 are width - 1 and height - 1.
class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Engine().decode_image_info;
    Engine().decode_image_info.width = 640;
    Engine().decode_image_info.height = 480;
    reset_com00();
  }
  void TearDown() override { Engine().decode_image_info = saved_; }
  DecodeImageInfo saved_{};
};

// Slopes and intercepts are integers scaled by the first argument, here 1024, so 512 means 1/2.
// The answer tells which axis the line is written on: (0,0)-(10,5) is wider than tall and gives 0,
// y = x / 2, while (0,0)-(5,10) gives 1, x = y / 2. That keeps the slope at 512 in both. Two equal
// points have no direction and give -1.
TEST_F(GeometryTest, LinesThroughTwoPoints) {
  int slope = 0, intercept = 0;
  EXPECT_EQ(COM_points2line(1024, 0, 0, 10, 5, &slope, &intercept), 0);
  EXPECT_EQ(slope, 512);
  EXPECT_EQ(intercept, 0);
  EXPECT_EQ(COM_points2line(1024, 0, 0, 5, 10, &slope, &intercept), 1);
  EXPECT_EQ(slope, 512);
  EXPECT_EQ(COM_points2line(1024, 0, 1, 10, 6, &slope, &intercept), 0);
  EXPECT_EQ(intercept, 1024);
  EXPECT_EQ(COM_points2line(1024, 3, 3, 3, 3, &slope, &intercept), -1);
  Line_st l{0, 512, 0}, moved{};
  // The moved line keeps the slope and must pass through (10, 20): 20 * 1024 - 512 * 10 = 15360,
  // which is 15 in units of 1024, and 10 / 2 + 15 = 20.
  parallel_move_line2(&moved, &l, 10, 20, 1024);
  EXPECT_EQ(moved.intercept, 1024 * 20 - 512 * 10);
}

TEST_F(GeometryTest, Intersections) {
  struct Case {
    // Each line is a type, a scaled slope and a scaled intercept. Type 0 reads y = s * x + i, type
    // 1 reads x = s * y + i, and another type such as 2 is refused.
    int ta, sa, ia, tb, sb, ib, answer, x, y;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 512, 1024, 0, 0, 1},              // x = 0 and y = x / 2 + 1
      {0, 512, 1024, 1, 0, 0, 0, 0, 1},              // the same, exchanged
      {0, 0, 5 * 1024, 0, 1024, 0, 0, 5, 5},         // y = 5 and y = x
      {1, 0, 7 * 1024, 1, 1024, 0, 0, 7, 7},         // x = 7 and x = y
      {0, 512, 0, 0, 512, 1024, -1, 0, 0},           // parallel
      {0, 1024, 0, 1, 1024, 0, -1, 0, 0},            // y = x and x = y: one line, slopes multiply to s^2
      {0, 0, 2000000, 1, 0, 100 * 1024, 0, 100, 1953},  // large intercept: y = 2,000,000 / 1024
      {2, 0, 0, 0, 0, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(Calc_Intsec(1024, c.ta, c.sa, c.ia, c.tb, c.sb, c.ib, &x, &y), c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
  }
  // Here lines are given by two points each: a and b are the diagonals of a square and cross at
  // (5, 5), while c is a moved up by one in y and so never meets it.
  const POINT_st a[2] = {{0, 0}, {10, 10}}, b[2] = {{0, 10}, {10, 0}}, c[2] = {{0, 1}, {10, 11}};
  POINT_st out{};
  EXPECT_EQ(Calc_Intsec3(0, &out, a, b), 0);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 5);
  EXPECT_EQ(Calc_Intsec3(0, &out, a, c), -1);
  EXPECT_EQ(sqr_point2line(0, 0, 0, 3, 4, 1024), 16) << "distance 4 from y = 0";
}

// Sines and cosines are integers scaled by 100000, and angles outside 0..359 are folded back: 390
// degrees gives the 50000 of 30 degrees, and -30 gives its negative.
TEST_F(GeometryTest, SineRotationAndAngles) {
  EXPECT_EQ(SIN104_33[1], 1745);
  EXPECT_EQ(SIN104_33[89], 99985);
  EXPECT_EQ(my_sin104_33(-30), -50000);
  EXPECT_EQ(my_sin104_33(390), 50000);
  EXPECT_EQ(my_sin104_33(210), -50000);
  EXPECT_EQ(my_cos104_33(60), 50000);
  EXPECT_EQ(my_cos104_33(-60), 50000);
  EXPECT_EQ(my_cos104_33(180), -100000);
  int rx = 0, ry = 0;
  Rotate_Vector104_33(90, 100, 0, &rx, &ry);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(ry, 100);
  // The result is rounded, not truncated: 100 * cos 30 is 86.6 and comes out as 87.
  Rotate_Vector104_33(30, 100, 0, &rx, &ry);
  EXPECT_EQ(rx, 87);
  EXPECT_EQ(ry, 50);
  EXPECT_EQ(Engine().sorted_cosine_table[0], -100000);
  EXPECT_EQ(Engine().sorted_cosine_table[180], 100000);
  // The cosines must rise strictly from index 0 (180 degrees, -100000) to index 180 (0 degrees,
  // 100000), because a halving search only works on sorted keys and an equal pair would make the
  // angle ambiguous.
  for (int j = 0; j < 180; ++j) EXPECT_LT(Engine().sorted_cosine_table[j], Engine().sorted_cosine_table[j + 1]);
  struct Case {
    int ax, ay, bx, by, answer, angle;
  };
  // The last two columns are the answer and the whole degrees. A zero vector has no angle: the
  // call answers -1 but still writes 0 over the -9 that angle starts with.
  const Case cases[] = {{1, 0, 0, 1, 0, 90}, {1, 0, -1, 0, 0, 180}, {1, 0, 0, 0, -1, 0}, {1, 0, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    int angle = -9, fraction = -9;
    EXPECT_EQ(COM_calc_angle(&angle, &fraction, c.ax, c.ay, c.bx, c.by), c.answer);
    EXPECT_EQ(angle, c.angle) << c.bx << "," << c.by;
  }
  // A cosine between two table entries: the whole degrees are the search's last probe (47 for
  // 45 degrees, cosine 70703), the fraction counts from the nearest entry's lower neighbour (46).
  int angle = 0, fraction = 0;
  EXPECT_EQ(COM_calc_angle(&angle, &fraction, 1, 0, 1, 1), 0);
  EXPECT_EQ(angle, 47);
  EXPECT_EQ(fraction, 254);
  int index = 0;
  const int keys[] = {1, 3, 5, 7}, values[] = {10, 30, 50, 70};
  // The keys must be ascending. Key 5 sits at index 2, so the value at index 2, 50, is returned;
  // key 4 falls between 3 and 5 and gives -1, which a caller can't tell from a stored value of -1.
  EXPECT_EQ(COM_tree_search(&index, keys, values, 4, 5), 50);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(COM_tree_search(&index, keys, values, 4, 4), -1);
}

TEST_F(GeometryTest, LeastSquares) {
  // y = x / 2 + 3 through exact points.
  const int xs[] = {0, 10, 20, 30, 40}, ys[] = {3, 8, 13, 18, 23};
  Line_st line{};
  // The first argument is the number of fraction bits: 10 bits make the scale 1024, hence 512 for
  // a slope of 1/2 and 3 * 1024 for the intercept 3.
  EXPECT_EQ(Least_Sqr66(10, xs, ys, 5, &line), 0);
  EXPECT_EQ(line.type, 0);
  EXPECT_EQ(line.slope, 512);
  EXPECT_EQ(line.intercept, 3 * 1024);
  // Steep: fit x on y.
  EXPECT_EQ(Least_Sqr66(10, ys, xs, 5, &line), 0);
  EXPECT_EQ(line.type, 1);
  EXPECT_EQ(line.slope, 512);
  int slope = 0, intercept = 0;
  // This variant stays with y on x even for steep points, so the same data that gave type 1 and
  // 512 above gives slope 2, that is 2048. Equal x values therefore have no answer here.
  EXPECT_EQ(Simple_Least_Sqr66(10, ys, xs, 5, &slope, &intercept), 0);
  EXPECT_EQ(slope, 2048);
  const int same[] = {4, 4, 4};
  EXPECT_EQ(Simple_Least_Sqr66(10, same, ys, 3, &slope, &intercept), -1) << "no spread in x";
  // One point fixes no line. The failure is also recorded in the line itself as type -1, so code
  // that sees just the Line_st can recognise it.
  EXPECT_EQ(Least_Sqr66(10, xs, ys, 1, &line), -1);
  EXPECT_EQ(line.type, -1);
  // Large coordinates: the sums exceed 32 bits and are scaled down.
  const int bx[] = {1000, 1200, 1400, 1600}, by[] = {1000, 1100, 1200, 1300};
  EXPECT_EQ(Least_Sqr66(10, bx, by, 4, &line), 0);
  EXPECT_EQ(line.slope, 512);
  EXPECT_EQ(line.intercept, 500 * 1024);
}

// Far points: products past 32 bits are formed exactly, and what cannot be held (sums past an int,
// 64-bit products, a crossing outside the int range) is refused rather than wrapped.
TEST_F(GeometryTest, FarPointsFitOrAreRefused) {
  struct Crossing {
    POINT_st a[2], b[2];
    int answer, x, y;
  };
  // The nearly parallel pair shows how small inputs lead far away: y = x / 1000000 and y = 1 + x /
  // 1000001 meet where x / (1000000 * 1000001) = 1, at x = 1000001000000, far beyond an int.
  const Crossing crossings[] = {
      {{{-1500000000, 5}, {1500000000, 5}}, {{7, -1}, {7, 1}}, 0, 7, 5},  // differences past an int
      {{{1000000, 1000000}, {1000010, 1000010}}, {{1000000, 1000010}, {1000010, 1000000}}, 0, 1000005, 1000005},
      {{{-2000000000, 0}, {2000000000, 0}}, {{0, -1000000000}, {0, 1000000000}}, -1, 0, 0},  // past 64 bits
      {{{0, 0}, {1000000, 1}}, {{0, 1}, {1000001, 2}}, -1, 0, 0},  // nearly parallel: crosses past an int
      {{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}, {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}}, -1, 0, 0},
  };
  for (const Crossing& c : crossings) {
    // The point starts at -7, a value that is no expected coordinate, so a write made before the
    // refusal would show.
    POINT_st out{-7, -7};
    EXPECT_EQ(Calc_Intsec3(0, &out, c.a, c.b), c.answer) << c.a[0].x << "," << c.b[1].x;
    if (c.answer == 0) {
      EXPECT_EQ(out.x, c.x);
      EXPECT_EQ(out.y, c.y);
    } else {
      EXPECT_EQ(out.x, -7) << "a refused crossing leaves the point alone";
    }
  }

  // Five points (x0 + i, y0 + 2i): far out their squares leave 32 bits, and the line is the one the
  // same points give near 0 (y on x: slope 2, x on y: slope 1/2, intercepts in 1/1024).
  struct Fit {
    int x0, y0, answer, yIntercept, xIntercept;
  };
  // The points lie on y = 2x + (y0 - 2 * x0). For the first row that is y = 2x + 5, or x = y / 2 -
  // 2.5, and -2.5 * 1024 = -2560. 46341 is the first integer whose square exceeds INT_MAX. Five x
  // values near 1000000000 add up to about 5000000000, which is refused.
  const Fit fits[] = {
      {0, 5, 0, 5 * 1024, -2560},
      {100000, 200005, 0, 5 * 1024, -2560},
      {-1000000, -1999995, 0, 5 * 1024, -2560},
      {46341, 0, 0, (0 - 2 * 46341) * 1024, 46341 * 1024},
      {1000000000, 0, -1, 0, 0},  // the sum of the x leaves an int
  };
  for (const Fit& f : fits) {
    int xs[5], ys[5];
    for (int i = 0; i < 5; ++i) {
      xs[i] = f.x0 + i;
      ys[i] = f.y0 + 2 * i;
    }
    int slope = 0, intercept = 0;
    EXPECT_EQ(Simple_Least_Sqr66(10, xs, ys, 5, &slope, &intercept), f.answer) << f.x0;
    Line_st line{};
    EXPECT_EQ(Least_Sqr66(10, xs, ys, 5, &line), f.answer) << f.x0;
    if (f.answer != 0) {
      EXPECT_EQ(line.type, -1);
      continue;
    }
    EXPECT_EQ(slope, 2048) << f.x0;
    EXPECT_EQ(intercept, f.yIntercept) << f.x0;
    // The y values spread over 8 and the x values over 4, so the general fit picks x on y, where
    // the simple fit above keeps slope 2.
    EXPECT_EQ(line.type, 1) << f.x0;
    EXPECT_EQ(line.slope, 512) << f.x0;
    EXPECT_EQ(line.intercept, f.xIntercept) << f.x0;
  }
}

TEST_F(GeometryTest, SmallHelpers) {
  int ox = 0, oy = 0;
  // The vector is scaled until its larger component has length 12: |-6| becomes 12, a factor of 2,
  // so 3 becomes 6. Signs are kept, and a zero vector can't be scaled.
  EXPECT_EQ(COM_enlarge_vector(&ox, &oy, 3, -6, 12), 0);
  EXPECT_EQ(ox, 6);
  EXPECT_EQ(oy, -12);
  EXPECT_EQ(COM_enlarge_vector(&ox, &oy, 0, 0, 12), -1);
  const int xs[2] = {0, 5}, ys[2] = {0, 5};
  int x = 0, y = 0;
  // The last two arguments form the fraction of the way, 1 / 2. Half of 5 is 2.5 and rounds up to
  // 3; a zero denominator is refused.
  EXPECT_EQ(COM_get_intermediate_point(&x, &y, xs, ys, 1, 2), 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(COM_get_intermediate_point(&x, &y, xs, ys, 1, 0), -1);
  EXPECT_EQ(int_sqrt33(99), 9);
  EXPECT_EQ(int_sqrt33(-4), 0);
  // The corners run in order around the rectangle x 10..50, y 10..40. The two outside points miss
  // it on one axis each: 60 is past 50, and 45 is past 40.
  const int qx[4] = {10, 50, 50, 10}, qy[4] = {10, 10, 40, 40};
  EXPECT_EQ(point_in_area(30, 20, qx, qy), 1);
  EXPECT_EQ(point_in_area(60, 20, qx, qy), 0);
  EXPECT_EQ(point_in_area(30, 45, qx, qy), 0);
}

TEST_F(GeometryTest, LimitToScreen) {
  POINT_st a{-10, 100}, b{700, 100};
  EXPECT_EQ(LimitToScreen(&a, &b), 0);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, 639);
  // Both points lie beyond the same corner, so no part of the line is on the screen. The refusal
  // leaves the points as they were, unlike COM_clip_xy in a later test.
  a = {-10, -10};
  b = {-5, -20};
  EXPECT_EQ(LimitToScreen(&a, &b), -1);
  EXPECT_EQ(a.x, -10);
  a = {-100, -50};
  b = {740, 370};  // through (0, 0) .. (639, 319)
  EXPECT_EQ(LimitToScreen(&a, &b), 0);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(b.x, 639);
  EXPECT_EQ(b.y, 319);
  a = {5, 5};
  b = {600, 400};
  EXPECT_EQ(LimitToScreen(&a, &b), 0);
  EXPECT_EQ(b.x, 600);
}

TEST_F(GeometryTest, HelpersTextPositionsAndClipping) {
  // The text grows in place by one byte for each backslash, so the buffer needs spare room beyond
  // the length: 3 bytes become 4 here. An empty or negative length ends up as 0.
  unsigned char text[16] = {'A', '\\', 'B'};
  int length = 3;
  EXPECT_EQ(double_backslash_ECI(text, &length), 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 4), "A\\\\B");
  length = 0;
  double_backslash_ECI(text, &length);
  EXPECT_EQ(length, 0);
  length = -3;
  double_backslash_ECI(text, &length);
  EXPECT_EQ(length, 0);

  int position = 0;
  // A position counts 32 units per step along the longer axis: 10 steps in x give 320. Going back,
  // 160 is 5 steps, and y moves by 3 * 5 / 10 = 1.5, taken as 2.
  transfer_xy2ryo(0, 0, 10, 3, &position);
  EXPECT_EQ(position, 320);
  const POINT_st s{0, 0}, e{10, 3}, one{4, 4};
  POINT_st out{};
  EXPECT_EQ(transfer_ryo2xyC(&out, 160, &s, &e), 0);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 2);
  // The direction comes from the order of the points: five steps back from x = 20 give 15, and the
  // y move of 1.5 is again taken as 2, so 6 becomes 4.
  const POINT_st back{10, 3}, start{20, 6};
  EXPECT_EQ(transfer_ryo2xyC(&out, 160, &start, &back), 0);
  EXPECT_EQ(out.x, 15);
  EXPECT_EQ(out.y, 4);
  EXPECT_EQ(transfer_ryo2xyC(&out, 64, &one, &one), -1);
  int x = -1, y = -1;
  // Start and end coincide, so there is no direction and the answer is -1, yet x is still set to
  // the point's own coordinate.
  EXPECT_EQ(transfer_ryo2xyB(&x, &y, 64, 4, 4, 4, 4), -1);
  EXPECT_EQ(x, 4);

  int x0 = -10, y0 = 5, x1 = 20, y1 = 5;
  EXPECT_EQ(COM_clip_xy(&x0, &y0, &x1, &y1), 0);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(y0, 5);
  EXPECT_EQ(x1, 20);
  // A line wholly outside is refused, and its ends are overwritten with (1, 1) and (2, 2). A
  // caller that ignores the -1 then works on a short line inside the image, not on its own points.
  x0 = -10, y0 = -10, x1 = -5, y1 = -20;
  EXPECT_EQ(COM_clip_xy(&x0, &y0, &x1, &y1), -1);
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(y0, 1);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(y1, 2);
  x0 = -10, y0 = 100, x1 = 700, y1 = 100;
  EXPECT_EQ(COM_clip_xy(&x0, &y0, &x1, &y1), 0);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 639);
  int cx = -5, cy = 900;
  COM_clip_x(&cx);
  COM_clip_y(&cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 479);

  int index = -1;
  const int a[] = {3, 7, 7, 1};
  // Of equal maxima the first index is reported: 7 stands at 1 and 2, and 1 is returned. The
  // average is an integer division, 18 / 4 = 4, and an empty array gives -1.
  EXPECT_EQ(get_max_array(&index, a, 4), 7);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(get_min_array(&index, a, 4), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(get_sum_array(a, 4), 18);
  EXPECT_EQ(get_average_array(a, 4), 4);
  EXPECT_EQ(get_average_array(a, 0), -1);
  int r[] = {1, 2, 3};
  reverse_buffer(r, 3);
  EXPECT_EQ(r[0], 3);
}

TEST_F(GeometryTest, ContrastAlongALine) {
  std::vector<std::uint16_t> pixels(640 * 480, 500);
  pixels[100 * 640 + 50] = 80;
  pixels[100 * 640 + 60] = 990;
  // The engine only borrows this pointer, and the vector dies when the test body ends. TearDown
  // must put the old image info back before another test reads pixels.
  Engine().decode_image_info.image = pixels.data();
  int contrast = 0, max = 0, min = 0;
  EXPECT_EQ(get_max_min33(40, 100, 70, 100, &max, &min), 0);
  EXPECT_EQ(max, 990);
  EXPECT_EQ(min, 80);
  // Clipping moves the start from x = -40 to 0. The range 0..55 then holds the dark pixel at 50
  // but not the bright one at 60, so the contrast is 500 - 80 = 420.
  EXPECT_EQ(get_contrast(-40, 100, 55, 100, &contrast), 0) << "clipped first";
  EXPECT_EQ(contrast, 420);
  EXPECT_EQ(get_contrast(5, 5, 5, 5, &contrast), -1);
  EXPECT_EQ(contrast, 0);
}

}  // namespace

}  // namespace geometry_test
