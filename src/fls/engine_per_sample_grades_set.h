// What each instruction set's copy of the vector grades offers, declared in
// the namespace OVRIN_GRADES_SET; included once per set (no include guard)
// by the copy itself and by the dispatch in engine_per_sample_grades.cpp.
#include <cstdint>

namespace ovrin::fls::OVRIN_GRADES_SET {

// Gaussian grades, b2 = b * b; `library` grades a point as gaussmf does.
void grades(const double *x, std::int64_t n, double c, double b2, double *y,
            double (*library)(double, double, double));
void side_grades(const double *x, std::int64_t n, double base, double width, bool rising,
                 double *y);

}  // namespace ovrin::fls::OVRIN_GRADES_SET
