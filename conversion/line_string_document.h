#pragma once

#include "conversion/kml_track_writer.h"
#include "conversion/track_document.h"

namespace conversion {

// The window's document, a line string of the points, in any of its looks.
class LineStringDocument : public TrackDocument {
public:
    LineStringDocument(ByteSink& sink, const KmlLook& look) : track_(sink) { track_.Head(look); }
    void Add(const TrackPoint& point) override {
        if (point.plain) track_.PlainTuple(point.longitude, point.latitude, point.altitude);
        else track_.Tuple(point.longitude, point.latitude, point.altitude);
    }
    void Finish() override {
        track_.Tail();
        track_.Close();
    }

private:
    KmlTrackWriter track_;
};

} // namespace conversion
