// Integer geometry of the legacy engine: lines in fixed point (scale s), intersections, distances,
// least-squares fits on multi-precision sums, angles from a sine table in whole degrees, and
// clipping to the work image. Square roots are the only floating point.
#pragma once

namespace legacy {

struct POINT_st {
  int x;
  int y;
};

// type 0: s y = slope x + intercept; type 1: s x = slope y + intercept; -1 no line.
struct Line_st {
  int type;
  int slope;
  int intercept;
};

extern const int SIN104_33[91];

void copy_point_struct(POINT_st* dst, POINT_st src);
void add_point_struct(POINT_st* r, const POINT_st* a, const POINT_st* b);
void subtract_point_struct(POINT_st* r, const POINT_st* a, const POINT_st* b);
void substitute_point_struct(POINT_st* dst, const int* xs, const int* ys, int n);
void develop_point_struct(int* xs, int* ys, const POINT_st* src, int n);

int COM_points2line(int s, int x0, int y0, int x1, int y1, int* slope, int* intercept);
int parallel_move_line2(Line_st* dst, const Line_st* src, int x, int y, int s);
int Calc_Intsec2(int s, const Line_st* a, const Line_st* b, int* x, int* y);
int Calc_Intsec(int s, int type_a, int slope_a, int intercept_a, int type_b, int slope_b, int intercept_b, int* x,
                int* y);
int Calc_Intsec3(int shift, POINT_st* out, const POINT_st line_a[2], const POINT_st line_b[2]);
int sqr_point2line(int type, int slope, int intercept, int x, int y, int s);
int point_in_area(int x, int y, const int xs[4], const int ys[4]);
int COM_enlarge_vector(int* ox, int* oy, int vx, int vy, int length);
int COM_get_intermediate_point(int* x, int* y, const int xs[2], const int ys[2], int k, int n);
int int_sqrt33(int v);

int COM_Least_Sqr66(int shift, const int* xs, const int* ys, int n, Line_st* line, int y_on_x);
int Least_Sqr66(int shift, const int* xs, const int* ys, int n, Line_st* line);
int Simple_Least_Sqr66(int shift, const int* xs, const int* ys, int n, int* slope, int* intercept);

int my_sin104_33(int degrees);
int my_cos104_33(int degrees);
int Rotate_Vector104_33(int degrees, int x, int y, int* rx, int* ry);
int COM_generate_sorted_cosine_table(int* angles, int* cosines);
int COM_tree_search(int* index, const int* keys, const int* values, int n, int key);
int COM_calc_angle(int* angle, int* fraction, int ax, int ay, int bx, int by);

int LimitToScreen(POINT_st* p0, POINT_st* p1);

}  // namespace legacy
