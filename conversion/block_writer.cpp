#include "conversion/block_writer.h"

#include "conversion/coordinate_copy.h"
#include "conversion/xml_text.h"

namespace conversion {

BlockWriter::BlockWriter(ByteSink& sink) : BlockRing({sink}, writing_, kBlockSize) {}

void BlockWriter::PutWithPoints(std::string_view bytes) { Put(bytes, CopyCoordinate); }

void BlockWriter::PutXmlValue(std::string_view value) {
    // the commas become points after escaping, which is the same: no entity or
    // U+FFFD holds a comma
    PutXmlText(value, [this](std::string_view piece) { PutWithPoints(piece); });
}

void BlockWriter::Close() {
    Flush();
    writing_.Wait();
    destination_.sink.Close();
}

} // namespace conversion
