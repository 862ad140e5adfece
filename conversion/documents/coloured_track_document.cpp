/*
 * Writes a KML track coloured by one or more modes, in two phases. Measure() sees every point
 * first, widening each mode's ValueRange and keeping its first readable value. StartPass(0) then
 * builds each mode's BandScale, its band Styles and one run-start text per band, and writes the
 * head. Each pass n writes mode n's folder: Add() lays the point's coordinate tuple and, as
 * BandRuns steps, opens, ends or carries runs. Finish() closes the last folder and the sink.
 */
#include "conversion/documents/coloured_track_document.h"

#include "conversion/documents/band_text.h"
#include "conversion/documents/document_piece.h"
#include "conversion/documents/kml_tuple.h"
#include "conversion/documents/xml_text.h"
#include "conversion/log/log_value.h"

#include <utility>

namespace conversion {
namespace {

// The mode's value of a point, where it has a number there.
bool ValueAt(const TrackPoint& point, const ColourBy& by, std::string_view& value, Number& number) {
    // A column past a short line's fields gives no value, and so does text ReadNumber does not
    // take as a number.
    if (by.column) {
        if (*by.column >= point.fields->Count()) return false;
        value = ValueOf(point.fields->Get(*by.column));
    } else {
        if (!point.altitude) return false;
        value = *point.altitude;
    }
    number = Number();
    return ReadNumber(value, number, by.commaIsPoint);
}

} // namespace

ColouredTrackDocument::ColouredTrackDocument(ByteSink& sink, const KmlLook& look, std::vector<ColourBy> modes)
    : out_(sink), look_(look) {
    modes_.resize(modes.size());
    for (std::size_t m = 0; m < modes.size(); ++m) modes_[m].by = std::move(modes[m]);
}

void ColouredTrackDocument::Measure(const TrackPoint& point) {
    for (Mode& mode : modes_) {
        std::string_view value;
        Number number;
        if (!ValueAt(point, mode.by, value, number)) continue;
        mode.range.Add(number);
        // Set in the same call that first widens the range, so first is set whenever the range is
        // not empty.
        if (!mode.first) mode.first.emplace(value);
    }
}

void ColouredTrackDocument::StartPass(int pass) {
    if (pass == 0) {
        std::string head = KmlHead(look_);
        for (std::size_t m = 0; m < modes_.size(); ++m) {
            Mode& mode = modes_[m];
            // A mode with no values gets no scale, Styles or run starts; its folder still gets a
            // "no values" legend, but runs_ stays empty, so Add writes none of its points.
            if (mode.range.Empty()) continue;
            // Dereferences high whenever low is given, so the two come as a pair.
            mode.scale = mode.by.low ? BandScale::Given(*mode.by.low, *mode.by.high, mode.range)
                                     : BandScale::Spanning(mode.range.Low(), mode.range.High());
            // Ids count modes from 1: the first mode's band 0 is "m1b0".
            const int id = static_cast<int>(m) + 1;
            head += BandStyles(*mode.scale, RampKind::Sequential, id, look_);
            for (int band = 0; band < mode.scale->Count(); ++band)
                mode.runStarts.push_back(RunStart(*mode.scale, id, band, mode.by.unit, look_));
        }
        // With several modes, the radio folder lets only one mode show at a time.
        if (modes_.size() > 1)
            head +=
                "  <Folder>\r\n"
                "   <name>Colour</name>\r\n"
                "   <Style>\r\n"
                "    <ListStyle>\r\n"
                "     <listItemType>radioFolder</listItemType>\r\n"
                "    </ListStyle>\r\n"
                "   </Style>\r\n";
        out_.Put(head);
    } else {
        // Each later pass first closes the folder of the mode before.
        EndMode();
    }
    mode_ = &modes_[static_cast<std::size_t>(pass)];
    const BandScale* scale = mode_->scale ? &*mode_->scale : nullptr;
    out_.Put("  <Folder>\r\n   <name>" + XmlText(mode_->by.title) + "</name>\r\n" +
             (pass > 0 ? "   <visibility>0</visibility>\r\n" : "") + "   <description>" +
             XmlText(LegendHtml(scale, RampKind::Sequential, mode_->by.unit)) + "</description>\r\n");
    // Runs start in the band of the first value, so the points before any readable value join that
    // band.
    if (scale) runs_.emplace(scale->BandOf(*Decimal::Parse(*mode_->first)));
}

void ColouredTrackDocument::Add(const TrackPoint& point) {
    // No scale for this mode means no runs, so none of its points are written.
    if (!runs_) return;
    std::string_view value;
    Number number;
    std::optional<int> band;
    // A point with no value here leaves band empty, and BandRuns decides what that does to the
    // run.
    if (ValueAt(point, mode_->by, value, number)) band = mode_->scale->BandOf(number);

    // The tuple is laid twice: once to bound its size, then copied into line_, which is cut down
    // to the bytes actually written.
    auto lay = [&](auto& out) { LayTuple(out, point.longitude, point.latitude, point.altitude); };
    PieceBound bound;
    lay(bound);
    line_.resize(bound.bytes);
    PieceCopy copy{line_.data()};
    lay(copy);
    line_.resize(static_cast<std::size_t>(copy.at - line_.data()));

    // On Change the previous point opens the new run as well, and on TakeIn this point ends the
    // old run; either way neighbouring Placemarks share a point, so the line shows no gap.
    switch (runs_->Next(band)) {
    case BandRuns::Step::Start: out_.Put(mode_->runStarts[runs_->Band()]); break;
    case BandRuns::Step::Continue: break;
    case BandRuns::Step::Change:
        out_.Put(kRunEnd);
        out_.Put(mode_->runStarts[runs_->Band()]);
        out_.Put(previous_);
        break;
    case BandRuns::Step::TakeIn:
        out_.Put(line_);
        out_.Put(kRunEnd);
        out_.Put(mode_->runStarts[runs_->Band()]);
        break;
    }
    out_.Put(line_);
    // Keeps this point as previous_ for the next Change and reuses both buffers.
    std::swap(line_, previous_);
}

void ColouredTrackDocument::EndMode() {
    // A run is ended only if one was opened.
    if (runs_ && runs_->Started()) out_.Put(kRunEnd);
    runs_.reset();
    out_.Put("  </Folder>\r\n");
}

void ColouredTrackDocument::Finish() {
    EndMode();
    // Closes the radio folder opened in StartPass(0).
    if (modes_.size() > 1) out_.Put("  </Folder>\r\n");
    out_.Put(
        " </Document>\r\n"
        "</kml>\r\n");
    // Writes out the queued blocks; a failed earlier write can be thrown here.
    out_.Close();
}

} // namespace conversion
