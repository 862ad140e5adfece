#pragma once

// The fixture of the tests of trasolin-convert's documents: a log written,
// exported with the options given and its output read back.

#include "conversion/convert_log.h"
#include "conversion/export_log.h"
#include "conversion/log/log_errors.h"
#include "conversion/output/output_path.h"
#include "conversion/output/zip_sink.h"
#include "expected_track.h"
#include "platform/errors.h"
#include "test_support.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace export_test {

using conversion::AltitudeSource;
using conversion::ExportLog;
using conversion::ExportOptions;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using namespace std::string_literals;

const std::string kLog =
    "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Speed;Sats;HDOP\r\n"
    "2024-06-15;10:23:44;0.000000;0.000000;0.0;0.0;0.0;3;99.9\r\n"
    "2024-06-15;10:23:45;50,0615;19,9376;0.1;219.1;28.8;13;1.2\r\n"
    "2024-06-15;10:23:46.5;50.0616;19.9377;1.5;220.5;29.0;14;1.1\r\n";

// What --format asks for.
enum class OutputFormat { Kml, Kmz, Gpx };

struct Options {
    AltitudeSource altitude = AltitudeSource::Ground;
    bool extrude = false, timed = false;
    int utcOffsetMinutes = 0;
    OutputFormat format = OutputFormat::Kml;
    bool skipBadLines = false;
    std::optional<char> separator; // none: as the header has it
    conversion::ColumnNames columns;
    std::vector<conversion::ColourMode> colourBy = {};
    bool flights = false;
    double flightGap = 120;
};

class ExportLogTest : public ::testing::Test {
protected:
    // Writes the log, exports it and returns the output.
    std::string Export(const std::string& log, const Options& o = {}) {
        WriteBytes(logPath, log);
        result = ExportLog(OptionsFor(o));
        return ReadBytes(OutputPath(o.format));
    }
    // The run's error message, the log written first; after its line's number
    // where it is about a line, as trasolin-convert shows it.
    std::string ErrorOf(const std::string& log, const Options& o = {}) {
        WriteBytes(logPath, log);
        try {
            ExportLog(OptionsFor(o));
        } catch (const platform::Error& e) {
            return e.Located();
        }
        return "no error";
    }
    ExportOptions OptionsFor(const Options& o) const {
        ExportOptions options;
        options.LogFileName = logPath;
        options.Altitude = o.altitude;
        options.Extrude = o.extrude;
        // as trasolin-convert reads --format and --timed
        options.Document = conversion::DocumentPickedBy(o.format == OutputFormat::Gpx ? "--format gpx"
                                                        : o.timed                     ? "--timed"
                                                                                      : "");
        options.In = o.format == OutputFormat::Kmz ? conversion::Container::Kmz : conversion::Container::File;
        options.UtcOffsetMinutes = o.utcOffsetMinutes;
        options.SkipBadLines = o.skipBadLines;
        options.Separator = o.separator;
        options.Columns = o.columns;
        options.ColourModes = o.colourBy;
        options.Flights = o.flights;
        options.FlightGapSeconds = o.flightGap;
        if ((!o.colourBy.empty() || o.flights) && o.format != OutputFormat::Gpx && !o.timed)
            options.Document = conversion::DocumentPickedBy("--color-by");
        return options;
    }
    std::string OutputPath(OutputFormat format) const {
        return dir.File(format == OutputFormat::Kml   ? "FLIGHT.KML"
                        : format == OutputFormat::Kmz ? "FLIGHT.KMZ"
                                                      : "FLIGHT.GPX");
    }

    TempDir dir;
    std::string logPath = dir.File("FLIGHT.CSV");
    conversion::ExportResult result;
};

} // namespace export_test
