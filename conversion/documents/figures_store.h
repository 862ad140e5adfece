#pragma once

#include "conversion/flight/flight_figures.h"
#include "platform/file/file.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace conversion {

// The flights' figures, from the pass that sums them up to the passes that
// write them, each of which reads them in the flights' order. A log may hold
// any number of flights, so past the first few they wait in a scratch file
// beside the output (see platform::ScratchFile), a block at a time.
class FiguresStore {
public:
    // `outputPath`: the output's, for the scratch file's folder and its errors' name.
    explicit FiguresStore(std::string outputPath) : outputPath_(std::move(outputPath)) {}

    void Add(const FlightFigures& figures);
    // Reads them from the first flight's, again after the first time.
    void Rewind();
    // The next flight's; there must be one.
    const FlightFigures& Next();

private:
    static_assert(std::is_trivially_copyable_v<FlightFigures>);
    static constexpr std::size_t kBlock = 256; // figures, about 50 KB

    void Spill();

    std::string outputPath_;
    std::unique_ptr<platform::ScratchFile> file_; // none until a block is full
    std::vector<FlightFigures> block_;            // the last ones added, or those being read
    bool adding_ = true;                          // until the first Rewind()
    std::size_t spilled_ = 0;                     // the figures in the file
    std::size_t read_ = 0;                        // the figures read since Rewind()
    std::size_t readInBlock_ = 0;
};

} // namespace conversion
