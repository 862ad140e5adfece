#pragma once

#include "conversion/serial_queue.h"
#include "conversion/block_writer.h"
#include "conversion/kml_document_text.h"
#include "conversion/spill_section.h"
#include "conversion/track_document.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace conversion {

// A column of the log that a gx:Track carries as an array of values.
struct DataColumn {
    std::size_t index; // among the record's fields
    std::string name;  // as the header gives it
};

// A track in time: a gx:Track with a time and a coordinate per point and an
// array per data column, and a TimeSpan over the flight. KML wants every time
// first, then every coordinate, then each array, and the TimeSpan before them
// all, so each section collects in a scratch file beside the output (see
// SpillSection) and the document is written at Finish().
class GxTrackDocument : public TrackDocument {
public:
    // `look` needs the gx namespace; a point without altitude gets 0.
    GxTrackDocument(ByteSink& sink, const std::string& outputPath, const KmlLook& look,
                    std::vector<DataColumn> columns);
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    void PutHead();

    BlockWriter out_;
    KmlLook look_;
    std::vector<DataColumn> columns_;
    SpillSection whens_;
    SpillSection coords_;
    std::vector<std::unique_ptr<SpillSection>> arrays_; // one per column
    std::string begin_, end_;                           // the first and the last time
    // writes the sections' blocks while the run goes on; last, so that it ends
    // before the sections go
    SerialQueue spilling_{1};
};

} // namespace conversion
