/*
 * Gives the haversine distance between two points on a sphere of kEarthRadiusMetres.
 */
#include "conversion/flight/great_circle.h"

#include <algorithm>
#include <cmath>

namespace conversion {

double GreatCircleMetres(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double radians = 3.14159265358979323846 / 180;
    // the haversine form, which keeps its digits for the metres between two fixes
    const double sinLatitude = std::sin((latitude2 - latitude1) * radians / 2);
    const double sinLongitude = std::sin((longitude2 - longitude1) * radians / 2);
    const double a = sinLatitude * sinLatitude + std::cos(latitude1 * radians) *
                                                     std::cos(latitude2 * radians) * sinLongitude *
                                                     sinLongitude;
    // For nearly antipodal points, rounding can lift sqrt(a) just above 1, where asin gives NaN;
    // the cap yields half the circumference instead.
    return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(a)));
}

} // namespace conversion
