/*
 * Each step multiplies the state, a fraction in [0, 1), by 147 and keeps only the fraction part.
 */
#include "tetrix/tetrixrandom.h"

#include <charconv>
#include <cmath>

double randomState = 0.33333;

int nextRandom(int n)
{
    const double product = randomState * 147;
    randomState = product - std::floor(product);
    // From 0.33333: 0.33333 × 147 = 48.99951, so the state becomes 0.99951, and n = 7 gives 6.
    return int(randomState * n);
}

void seedRandom(double x)
{
    double a = std::fabs(x);
    if (a >= 1)
        a -= std::floor(a);
    // Formatted without the C locale's help, so that a decimal comma cannot
    // change the text.
    char text[32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, double(float(a)), std::chars_format::fixed, 5);
    char *point = text;
    while (point != end.ptr && *point != '.')
        ++point;
    // Every digit after the point is made odd: 0.25000 becomes 0.35111.
    for (char *digit = point + 1; digit < end.ptr; ++digit) {
        if ((*digit - '0') % 2 == 0)
            ++*digit;
    }
    std::from_chars(text, end.ptr, randomState);
}
