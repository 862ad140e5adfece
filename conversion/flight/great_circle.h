#pragma once

namespace conversion {

// The Earth taken as a sphere of its mean radius.
constexpr double kEarthRadiusMetres = 6371008.8;

// The length of the great circle's arc between two points, in metres; their
// latitudes and longitudes in degrees.
double GreatCircleMetres(double latitude1, double longitude1, double latitude2, double longitude2);

} // namespace conversion
