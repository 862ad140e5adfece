#pragma once

namespace conversion {

// Which height a track carries.
enum class AltitudeSource {
    Ground, // laid on the ground (clampToGround), Alt_AGL kept in its tuples
    Agl,    // Alt_AGL above the ground (relativeToGround)
    Msl,    // Alt_MSL above the sea (absolute)
};

} // namespace conversion
