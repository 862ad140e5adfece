#pragma once

#include <cstdint>
#include <string>

namespace conversion {

// The names of a track's placemarks, flights' folders and their marks, from
// times in seconds (see UtcSeconds), in UTC with minutes or seconds cut.

// "Flight 2024-06-15 10:23–10:33 UTC"; across midnight
// "Flight 2024-06-15 23:50 – 2024-06-16 00:20 UTC".
std::string FlightName(double start, double end);
// "Flight 2: 2024-06-15 10:23–10:51 UTC".
std::string NumberedFlightName(std::uint64_t number, double start, double end);
// "Take-off 10:23:45 UTC".
std::string TakeOffName(double time);
// "Landing 10:51:02 UTC".
std::string LandingName(double time);
// "Highest 1234 m".
std::string HighestName(double metres);

// A height in whole metres, a half away from zero, with a minus sign U+2212:
// "1234 m", "−12 m".
std::string HeightText(double metres);

} // namespace conversion
