/*
 * Builds a KML gx:Track whose sections must appear in another order than the data arrive. Add
 * appends each point's time, its coordinate and its value for each column to separate
 * SpillSections. Finish writes the head, then every time, every coordinate and each column's array
 * in turn. The sections share one SerialQueue that writes their blocks while the run goes on, and
 * Finish waits on it before copying. The first and last times are kept so the head can carry a
 * TimeSpan, which is why the head is written only at Finish.
 */
#include "conversion/gx_track_document.h"

#include "conversion/xml_value.h"

namespace conversion {
namespace {

// Puts `open`, the value and `close` into `section` as one piece.
void PutElement(SpillSection& section, std::string_view open, std::string_view value,
                std::string_view close, bool plain) {
    // XmlSizeBound gives the most the escaped value can take, so room can be reserved before the
    // copy; Advance then moves only by the bytes actually put.
    const std::size_t bound = open.size() + XmlSizeBound(value.size()) + close.size();
    if (bound <= SpillSection::kBlockSize) {
        char* const start = section.Room(bound);
        char* out = start + open.copy(start, open.size());
        out = CopyXmlValue(out, value, plain);
        out += close.copy(out, close.size());
        section.Advance(static_cast<std::size_t>(out - start));
        return;
    }
    std::string text(bound, '\0'); // a value longer than a block, rare enough to build apart
    char* out = text.data() + open.copy(text.data(), open.size());
    out = CopyXmlValue(out, value, plain);
    out += close.copy(out, close.size());
    // The string was sized to the bound and is cut here to the written length before it goes to
    // the section as one piece.
    text.resize(static_cast<std::size_t>(out - text.data()));
    section.Put(text);
}

} // namespace

GxTrackDocument::GxTrackDocument(ByteSink& sink, const std::string& outputPath, const KmlLook& look,
                                 std::vector<DataColumn> columns)
    : out_(sink), look_(look), columns_(std::move(columns)), whens_(outputPath, spilling_),
      coords_(outputPath, spilling_) {
    // There is one section per data column, in the order of columns_, so arrays_[i] collects
    // column i's values.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        arrays_.push_back(std::make_unique<SpillSection>(outputPath, spilling_));
}

void GxTrackDocument::Add(const TrackPoint& point) {
    PutElement(whens_, "    <when>", point.time, "</when>\r\n", true);
    // begin_ takes the first non-empty time, while end_ is overwritten at each point and so holds
    // the last.
    if (begin_.empty()) begin_ = point.time;
    end_.assign(point.time);

    // the coordinates as one value: its blanks stay, its commas become points
    const std::string_view altitude = point.altitude.value_or("0");
    // Two separating blanks: 12.5 and 47.1 with no altitude give "12.5 47.1 0", 4+4+1+2 = 11
    // bytes.
    const std::size_t size = point.longitude.size() + point.latitude.size() + altitude.size() + 2;
    // A short coordinate is put together on the stack, and a longer one in a std::string.
    if (size <= SpillSection::kBlockSize / 8) {
        char coordinate[SpillSection::kBlockSize / 8];
        char* out = point.longitude.copy(coordinate, point.longitude.size()) + coordinate;
        *out++ = ' ';
        out += point.latitude.copy(out, point.latitude.size());
        *out++ = ' ';
        altitude.copy(out, altitude.size());
        PutElement(coords_, "    <gx:coord>", {coordinate, size}, "</gx:coord>\r\n", point.plain);
    } else {
        PutElement(coords_, "    <gx:coord>",
                   std::string(point.longitude) + ' ' + std::string(point.latitude) + ' ' +
                       std::string(altitude),
                   "</gx:coord>\r\n", point.plain);
    }

    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // A shifted point still gets an empty value, so each array keeps one entry per when.
        if (point.shifted) arrays_[i]->Put("       <gx:value/>\r\n");
        else
            PutElement(*arrays_[i], "       <gx:value>", point.fields->Get(columns_[i].index), "</gx:value>\r\n",
                       point.plain);
    }
}

// Runs only from Finish, because the TimeSpan needs begin_ and end_, which are known after the
// last point.
void GxTrackDocument::PutHead() {
    PutKmlStart(out_, look_);
    if (!columns_.empty()) {
        // the columns declared, so that Google Earth's elevation profile offers them
        out_.Put("   <Schema id=\"trackData\">\r\n");
        for (const DataColumn& column : columns_) {
            out_.Put("    <gx:SimpleArrayField name=\"" + XmlAttribute(column.name) + "\" type=\"float\">\r\n"
                     "     <displayName>" + XmlText(column.name) + "</displayName>\r\n"
                     "    </gx:SimpleArrayField>\r\n");
        }
        out_.Put("   </Schema>\r\n");
    }
    out_.Put(kPlacemarkStart);
    // There is no TimeSpan when no point had a time.
    if (!begin_.empty())
        out_.Put("   <TimeSpan>\r\n"
                 "    <begin>" + begin_ + "</begin>\r\n"
                 "    <end>" + end_ + "</end>\r\n"
                 "   </TimeSpan>\r\n");
    out_.Put(kStyleUrl);
    out_.Put("   <gx:Track>\r\n");
    PutGeometrySettings(out_, look_);
}

void GxTrackDocument::Finish() {
    // Every queued block write must end before the sections are copied back into the output.
    spilling_.Wait();
    PutHead();
    // The sections go out in KML's order: every time, then every coordinate, then the arrays in
    // column order.
    whens_.CopyTo(out_);
    coords_.CopyTo(out_);
    if (!columns_.empty()) {
        out_.Put("    <ExtendedData>\r\n"
                 "     <SchemaData schemaUrl=\"#trackData\">\r\n");
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            out_.Put("      <gx:SimpleArrayData name=\"" + XmlAttribute(columns_[i].name) + "\">\r\n");
            arrays_[i]->CopyTo(out_);
            out_.Put("      </gx:SimpleArrayData>\r\n");
        }
        out_.Put("     </SchemaData>\r\n"
                 "    </ExtendedData>\r\n");
    }
    out_.Put("   </gx:Track>\r\n");
    out_.Put(kDocumentEnd);
    out_.Close();
}

} // namespace conversion
