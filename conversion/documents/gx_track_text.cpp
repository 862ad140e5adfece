/*
 * Builds the text around a gx:Track's data arrays: the Schema declaring them and each array's
 * opening, with column names escaped for attributes or for text.
 */
#include "conversion/documents/gx_track_text.h"

#include "conversion/documents/xml_value.h"

namespace conversion {

std::string TrackDataSchema(const std::vector<DataColumn>& columns, const std::vector<bool>& numbers) {
    // With no columns, no Schema is written at all.
    if (columns.empty()) return {};
    std::string schema = "   <Schema id=\"trackData\">\r\n";
    // Fields follow the columns' order, and numbers needs one entry per column.
    for (std::size_t i = 0; i < columns.size(); ++i)
        schema += "    <gx:SimpleArrayField name=\"" + XmlAttribute(columns[i].name) + "\" type=\"" +
                  (numbers[i] ? "float" : "string") +
                  "\">\r\n"
                  "     <displayName>" +
                  XmlText(columns[i].name) +
                  "</displayName>\r\n"
                  "    </gx:SimpleArrayField>\r\n";
    return schema + "   </Schema>\r\n";
}

std::string TrackArrayOpen(std::string_view name) {
    return "      <gx:SimpleArrayData name=\"" + XmlAttribute(name) + "\">\r\n";
}

} // namespace conversion
