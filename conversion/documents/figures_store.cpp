/*
 * Holds a run of figures in a memory block of kBlock and, when a further one comes, writes the
 * block's raw bytes to a scratch file and begins a new block. Add() is allowed only until the
 * first Rewind(). After that, Next() hands the figures back in the order they were added: straight
 * from memory when nothing was spilled, or else a block at a time from the file.
 */
#include "conversion/documents/figures_store.h"

#include "conversion/output/output_error.h"

#include <stdexcept>

namespace conversion {

void FiguresStore::Add(const FlightFigures& figures) {
    // Reading has begun, so a figure added now would come after some that were already handed out.
    if (!adding_) throw std::logic_error("figures added after they were read");
    // Only a full block is spilled, so after each Add() block_ holds between 1 and kBlock figures.
    if (block_.size() == kBlock) Spill();
    block_.push_back(figures);
}

void FiguresStore::Spill() {
    ForOutput(outputPath_, [&] {
        if (!file_) file_ = std::make_unique<platform::ScratchFile>(outputPath_);
        // The raw bytes are written as they are, which is why the header asserts that
        // FlightFigures is trivially copyable.
        file_->Write(reinterpret_cast<const char*>(block_.data()), block_.size() * sizeof(FlightFigures));
    });
    spilled_ += block_.size();
    block_.clear();
}

void FiguresStore::Rewind() {
    // once spilled, all of them are read back from the file
    if (adding_ && file_ && !block_.empty()) Spill();
    adding_ = false;
    read_ = readInBlock_ = 0;
    if (file_) {
        ForOutput(outputPath_, [&] { file_->Rewind(); });
        block_.clear();
    }
}

const FlightFigures& FiguresStore::Next() {
    if (!file_) {
        if (readInBlock_ == block_.size()) throw std::logic_error("no figures left");
        return block_[readInBlock_++];
    }
    if (readInBlock_ == block_.size()) {
        // For example, with 600 spilled the reads take blocks of 256, 256 and 88.
        const std::size_t count = std::min(kBlock, spilled_ - read_);
        if (count == 0) throw std::logic_error("no figures left");
        block_.resize(count);
        ForOutput(outputPath_, [&] {
            char* at = reinterpret_cast<char*>(block_.data());
            std::size_t left = count * sizeof(FlightFigures);
            // A read may return fewer bytes than asked for, so this loops until the block is full;
            // a read of 0 means the file ended early.
            while (left > 0) {
                const std::size_t n = file_->Read(at, left);
                if (n == 0) throw std::logic_error("figures missing from the scratch file");
                at += n;
                left -= n;
            }
        });
        readInBlock_ = 0;
    }
    ++read_;
    return block_[readInBlock_++];
}

} // namespace conversion
