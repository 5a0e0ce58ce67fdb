// metaball_field.cpp -- computes a metaball cluster's field image, the plain way and the fast way that
// gives the same bytes.
// Built on the Allegro 4 game library.
#include "game/metaball_field.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vexmoor {

namespace {

constexpr int FIELD_PIXELS = 64;  // the field image is square
constexpr int CENTRE = 32;
constexpr int MAX_OFFSET = 16;             // ball offsets from the centre the fast way handles
constexpr int MAX_DISTANCE = CENTRE + MAX_OFFSET;  // largest |dx| or |dy| from such a ball to a pixel
constexpr int TERM_COUNT = 2 * MAX_DISTANCE * MAX_DISTANCE + 1;
constexpr float FIELD_STRENGTH = 100.0f;   // held as a 32-bit float, divided in double precision

constexpr std::array<double, TERM_COUNT> make_terms()
{
    std::array<double, TERM_COUNT> terms{};
    terms[0] = std::numeric_limits<double>::infinity();
    for (int d2 = 1; d2 < TERM_COUNT; ++d2) terms[d2] = static_cast<double>(FIELD_STRENGTH) / d2;
    return terms;
}

constexpr std::array<double, TERM_COUNT> TERMS = make_terms();

std::uint8_t field_value(double sum)
{
    if (sum < 1.0) return 0;
    return static_cast<std::uint8_t>(255 - static_cast<int>(255.0 / sum));
}

bool offsets_in_range(const int ball_x[3], const int ball_y[3])
{
    for (int b = 0; b < 3; ++b) {
        if (ball_x[b] < -MAX_OFFSET || ball_x[b] > MAX_OFFSET) return false;
        if (ball_y[b] < -MAX_OFFSET || ball_y[b] > MAX_OFFSET) return false;
    }
    return true;
}

// The largest r with r * r <= n, for n >= 0.
int floor_sqrt(int n)
{
    int r = static_cast<int>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// Columns [*first, *last] of row j that some ball reaches; false when none does.
bool reached_columns(int j, const int ball_x[3], const int ball_y[3], int* first, int* last)
{
    int lo = FIELD_PIXELS, hi = -1;
    for (int b = 0; b < 3; ++b) {
        const int dy = ball_y[b] + CENTRE - j;
        const int room = FIELD_REACH_SQUARED - dy * dy;
        if (room < 0) continue;
        const int r = floor_sqrt(room), cx = CENTRE + ball_x[b];
        if (cx - r < lo) lo = cx - r;
        if (cx + r > hi) hi = cx + r;
    }
    *first = lo < 0 ? 0 : lo;
    *last = hi > FIELD_PIXELS - 1 ? FIELD_PIXELS - 1 : hi;
    return *first <= *last;
}

void compute_row_fast(std::uint8_t* row, int j, const int ball_x[3], const int ball_y[3])
{
    std::memset(row, 0, FIELD_PIXELS);
    int first, last;
    if (!reached_columns(j, ball_x, ball_y, &first, &last)) return;
    const int dy0 = ball_y[0] + CENTRE - j, dy1 = ball_y[1] + CENTRE - j, dy2 = ball_y[2] + CENTRE - j;
    const int sy0 = dy0 * dy0, sy1 = dy1 * dy1, sy2 = dy2 * dy2;
    for (int i = first; i <= last; ++i) {
        const int dx0 = ball_x[0] + CENTRE - i, dx1 = ball_x[1] + CENTRE - i, dx2 = ball_x[2] + CENTRE - i;
        double sum = TERMS[sy0 + dx0 * dx0];
        sum += TERMS[sy1 + dx1 * dx1];
        sum += TERMS[sy2 + dx2 * dx2];
        row[i] = field_value(sum);
    }
}

}  // namespace

double field_term(int d2)
{
    if (d2 == 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(FIELD_STRENGTH) / static_cast<double>(d2);
}

void compute_field_plain(BITMAP* field, const int ball_x[3], const int ball_y[3])
{
    for (int j = 0; j < FIELD_PIXELS; ++j) {
        for (int i = 0; i < FIELD_PIXELS; ++i) {
            double sum = 0.0;
            for (int b = 0; b < 3; ++b) {
                const int dy = ball_y[b] - j + CENTRE, dx = ball_x[b] - i + CENTRE;
                sum += field_term(dy * dy + dx * dx);
            }
            field->line[j][i] = field_value(sum);
        }
    }
}

void compute_field_fast(BITMAP* field, const int ball_x[3], const int ball_y[3])
{
    if (!offsets_in_range(ball_x, ball_y)) {
        compute_field_plain(field, ball_x, ball_y);
        return;
    }
    for (int j = 0; j < FIELD_PIXELS; ++j) compute_row_fast(field->line[j], j, ball_x, ball_y);
}

}  // namespace vexmoor
