/*
 * Writes a KML track that is coloured by bands of a value, climb or speed, or split into flights,
 * or both. The measure passes feed each mode's range and the flight survey. Pass 0 reads values
 * and times. Pass 1 runs only when a survey exists; it works out motion, rounds it to hundredths
 * and stores it for every write pass. Head() turns each range into a band scale and a Style per
 * band. Each write pass then streams one mode's folder: Add() places each point in a band, Put()
 * groups the points into runs, and flights, where they are shown apart, open and close folders
 * around their runs.
 */
#include "conversion/documents/flight_track_document.h"

#include "conversion/documents/band_text.h"
#include "conversion/documents/flight_text.h"
#include "conversion/documents/xml_text.h"
#include "conversion/flight/flight_names.h"
#include "conversion/log/log_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace conversion {
namespace {

// The mode's value of a point read from the log, where it has a number there.
bool ValueAt(const TrackPoint& point, const ColourBy& by, std::string_view& value, Number& number) {
    // Without a column, a mode reads the point's altitude.
    const std::optional<std::string_view> read = by.column ? PointValue(point, by.column) : point.altitude;
    if (!read) return false;
    value = *read;
    // The number is cleared, so that a failed read leaves nothing from the point before.
    number = Number();
    return ReadNumber(value, number, by.commaIsPoint);
}

// To the hundredth, so that a steady speed is one value, not many that differ
// in their last digits, and its bands are not cut as fine as those.
std::int32_t Hundredths(double value) {
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    // The clamp keeps the cast defined for an extreme value. For example, a climb of 3.456 becomes
    // 345.6 and then 346.
    return static_cast<std::int32_t>(std::clamp(std::round(value * 100), -most, most));
}

double MotionValue(const PointMotion& motion, ColourBy::Reads reads) {
    // Turns hundredths back into m/s or km/h, so 346 gives 3.46.
    return (reads == ColourBy::Reads::Climb ? motion.climb : motion.speed) / 100.0;
}

RampKind RampOf(const ColourBy& by) {
    // Climb is shown around zero, so it takes a diverging ramp; speed and values take a sequential
    // one.
    return by.reads == ColourBy::Reads::Climb ? RampKind::Diverging : RampKind::Sequential;
}

constexpr std::string_view kTrackStyle = "brelquin"; // the look's red line

} // namespace

FlightTrackDocument::FlightTrackDocument(ByteSink& sink, FlightTrackSettings settings)
    : out_(sink), settings_(std::move(settings)), tracks_(out_, settings_.look, settings_.timed) {
    // The modes are moved into modes_ and settings_.modes is cleared, so only modes_ holds them
    // from here on.
    modes_.resize(settings_.modes.size());
    bool motion = false;
    for (std::size_t m = 0; m < modes_.size(); ++m) {
        modes_[m].by = std::move(settings_.modes[m]);
        motion |= modes_[m].by.reads != ColourBy::Reads::Value;
    }
    settings_.modes.clear();
    if (motion) motions_.emplace(settings_.outputPath);
    // Motion is worked out within flights, so a mode that reads motion needs the survey even when
    // flights are not shown apart.
    if (settings_.flightsApart || motion)
        survey_.emplace(settings_.flightGapSeconds, settings_.columns, settings_.outputPath);
}

void FlightTrackDocument::StartMeasure(int pass) {
    measurePass_ = pass;
    // Ending the time pass sets the boundaries that pass 1 follows.
    if (pass == 1) survey_->EndTimes();
}

void FlightTrackDocument::Measure(const TrackPoint& point) {
    if (measurePass_ == 1) {
        survey_->AddMotion(point, [&](const Motion& motion) {
            if (!motions_) return; // the figures alone
            // The rounded values feed the range and are also stored, so the banding in the write
            // passes sees exactly the values the scale was built from.
            const PointMotion hundredths{Hundredths(motion.climb), Hundredths(motion.speed)};
            motions_->Add(hundredths);
            for (Mode& mode : modes_) {
                if (mode.by.reads == ColourBy::Reads::Value) continue;
                const double value = MotionValue(hundredths, mode.by.reads);
                mode.range.Add(value);
                // The first motion sets the band in which a run begins.
                if (!mode.firstMotion) mode.firstMotion = value;
            }
        });
        return;
    }
    if (survey_) survey_->AddTime(point);
    tracks_.Survey(point);
    for (Mode& mode : modes_) {
        std::string_view value;
        Number number;
        if (mode.by.reads != ColourBy::Reads::Value || !ValueAt(point, mode.by, value, number)) continue;
        mode.range.Add(number);
        // Only the first value with a number is kept, as text, and is parsed again when its pass
        // starts.
        if (!mode.first) mode.first.emplace(value);
    }
}

std::string FlightTrackDocument::Head() {
    const KmlLook& look = settings_.look;
    // Without modes, there are no band Styles to write.
    if (modes_.empty()) return KmlStart(look) + tracks_.Schema();
    std::string head = KmlHead(look);
    for (std::size_t m = 0; m < modes_.size(); ++m) {
        Mode& mode = modes_[m];
        // A mode that found no values gets no scale; Add() skips its points and its folder holds
        // only the legend.
        if (mode.range.Empty()) continue;
        const bool climb = mode.by.reads == ColourBy::Reads::Climb;
        // A range that was given sets the scale directly. Otherwise climb gets a scale symmetric
        // about zero and the other modes get one spanning their values.
        mode.scale = mode.by.low ? BandScale::Given(*mode.by.low, *mode.by.high, mode.range)
                     : climb     ? BandScale::Symmetric(mode.range.Low(), mode.range.High())
                                 : BandScale::Spanning(mode.range.Low(), mode.range.High());
        // Style ids start at 1, one for each mode by its index.
        const int id = static_cast<int>(m) + 1;
        head += BandStyles(*mode.scale, RampOf(mode.by), id, look);
        for (int band = 0; band < mode.scale->Count(); ++band)
            mode.runStarts.push_back(
                tracks_.Start(mode.scale->Label(band, mode.by.unit), BandStyleId(id, band)));
    }
    head += tracks_.Schema();
    // With several modes, their folders go inside a radio folder, which Finish() closes.
    if (modes_.size() > 1)
        head +=
            "  <Folder>\r\n"
            "   <name>Colour</name>\r\n"
            "   <Style>\r\n"
            "    <ListStyle>\r\n"
            "     <listItemType>radioFolder</listItemType>\r\n"
            "    </ListStyle>\r\n"
            "   </Style>\r\n";
    return head;
}

void FlightTrackDocument::StartPass(int pass) {
    // Each later pass first closes the mode written before it.
    if (pass == 0) out_.Put(Head());
    else EndMode();
    if (survey_) {
        flights_.emplace(survey_->Boundaries());
        // The flights and their figures are read from the first again in every pass.
        survey_->StartReading();
    }
    if (modes_.empty()) return;

    // The write pass number is the mode's index, since WritePasses() gives one pass per mode.
    mode_ = &modes_[static_cast<std::size_t>(pass)];
    const BandScale* scale = mode_->scale ? &*mode_->scale : nullptr;
    out_.Put("  <Folder>\r\n   <name>" + XmlText(mode_->by.title) + "</name>\r\n" +
             (pass > 0 ? "   <visibility>0</visibility>\r\n" : "") + "   <description>" +
             XmlText(LegendHtml(scale, RampOf(mode_->by), mode_->by.unit)) + "</description>\r\n");
    if (!scale) return;
    runs_.emplace(mode_->first ? scale->BandOf(*Decimal::Parse(*mode_->first))
                               : scale->BandOf(*mode_->firstMotion));
    // Motion is read in the same point order in which pass 1 stored it.
    if (mode_->by.reads != ColourBy::Reads::Value) motions_->Rewind();
}

void FlightTrackDocument::Add(const TrackPoint& point) {
    if (mode_ && !mode_->scale) return; // a mode without values shows no track
    bool endsFlight = false;
    if (flights_) {
        // A flight is opened only where Next() reports the start of a new one.
        if (flights_->Next() && settings_.flightsApart) StartFlight(flights_->Flight());
        endsFlight = flights_->EndsFlight();
    }
    std::optional<int> band;
    if (mode_) {
        std::string_view value;
        Number number;
        // A point whose value is not a number gets no band.
        if (mode_->by.reads != ColourBy::Reads::Value)
            band = mode_->scale->BandOf(MotionValue(motions_->Next(), mode_->by.reads));
        else if (ValueAt(point, mode_->by, value, number)) band = mode_->scale->BandOf(number);
    }
    tracks_.Lay(point, point_);
    Put(point_, band);
    // Swapping, rather than copying, keeps this point's text as previous_ and leaves point_ as a
    // buffer for the next point.
    std::swap(point_, previous_);
    if (endsFlight && settings_.flightsApart) EndFlight();
}

void FlightTrackDocument::Put(const PointPieces& point, std::optional<int> band) {
    // An uncoloured track is a single open track, opened at its first point.
    if (!runs_) {
        if (!trackOpen_) {
            tracks_.Open(tracks_.Start(FlightName(flight_.takeOff.time, flight_.landing.time), kTrackStyle));
            trackOpen_ = true;
        }
        tracks_.Put(point);
        return;
    }
    const BandRuns::Step step = runs_->Next(band);
    // A run begun at the point before, and not written yet, is written now with both points. If
    // this point is taken in again, that run closes here and the next one waits in turn.
    if (runAtPointBefore_) {
        // the run begun at the point before takes this one in; a run is
        // written once it has two points, so that none is a lone point
        tracks_.Open(mode_->runStarts[runBand_]);
        tracks_.Put(previous_);
        tracks_.Put(point);
        runAtPointBefore_ = step == BandRuns::Step::TakeIn;
        if (runAtPointBefore_) tracks_.Close();
    } else {
        switch (step) {
        case BandRuns::Step::Start: tracks_.Open(mode_->runStarts[runs_->Band()]); break;
        case BandRuns::Step::Continue: break;
        // When the band changes, the new run repeats the point before, so that the two runs join.
        case BandRuns::Step::Change:
            tracks_.Close();
            tracks_.Open(mode_->runStarts[runs_->Band()]);
            tracks_.Put(previous_);
            break;
        // The run begun here is not written yet; it is closed after this point and written with
        // the next one.
        case BandRuns::Step::TakeIn: runAtPointBefore_ = true; break;
        }
        tracks_.Put(point);
        if (runAtPointBefore_) tracks_.Close();
    }
    // This records the band of the run that is under way, for a run that has to be written at the
    // next point.
    runBand_ = runs_->Band();
}

void FlightTrackDocument::StartFlight(std::uint64_t flight) {
    // Figures come in flight order, because the survey was rewound when the pass started.
    flight_ = survey_->NextFigures();
    out_.Put(FlightFolderStart(flight, flight_));
    // a flight's runs start afresh, in the band the last one ended in
    if (runs_) runs_.emplace(runs_->Band());
}

void FlightTrackDocument::EndTrack() {
    // a run begun at the track's last point is that point alone: left out
    if (runs_ ? runs_->Started() && !runAtPointBefore_ : trackOpen_) tracks_.Close();
    trackOpen_ = runAtPointBefore_ = false;
}

void FlightTrackDocument::EndFlight() {
    EndTrack();
    out_.Put(FlightMarks(flight_, settings_.look));
    out_.Put(kFlightFolderEnd);
}

void FlightTrackDocument::EndMode() {
    // With flights apart, each flight's track was already ended in EndFlight().
    if (!settings_.flightsApart) EndTrack();
    runs_.reset();
    if (mode_) out_.Put("  </Folder>\r\n");
}

void FlightTrackDocument::Finish() {
    EndMode();
    // This closes the radio folder that Head() opened.
    if (modes_.size() > 1) out_.Put("  </Folder>\r\n");
    out_.Put(
        " </Document>\r\n"
        "</kml>\r\n");
    out_.Close();
}

} // namespace conversion
