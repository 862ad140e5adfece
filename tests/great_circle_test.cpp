#include "conversion/flight/great_circle.h"

#include <gtest/gtest.h>

namespace {

TEST(GreatCircleTest, ArcsOnTheSphere) {
    // R = 6371008.8 m: a degree of arc is R·π/180, a quarter circle R·π/2; a
    // degree along the 60th parallel is cut short to 2R·asin(cos 60°·sin 0.5°)
    struct {
        const char* what;
        double latitude1, longitude1, latitude2, longitude2, metres;
    } cases[] = {
        {"the same point", 50.1, 19.9, 50.1, 19.9, 0},
        {"a degree along a meridian", 45, 10, 46, 10, 111195.0802},
        {"a degree along the equator", 0, 10, 0, 11, 111195.0802},
        {"over the antimeridian", 0, 179.5, 0, -179.5, 111195.0802},
        {"a ten-thousandth of a degree north", 52.2297, 21.0122, 52.2298, 21.0122, 11.1195080},
        {"a pole to the equator", 90, 0, 0, 45, 10007557.2210},
        {"a degree along the 60th parallel", 60, 0, 60, 1, 55597.0109},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(conversion::GreatCircleMetres(c.latitude1, c.longitude1, c.latitude2, c.longitude2),
                    c.metres, 1e-4 + 1e-9 * c.metres)
            << c.what;
}

} // namespace
