// Bytes gathered in memory and handed on in large blocks, for outputs of
// millions of short pieces: the one buffer under every byte stream the
// program writes. A piece is either copied in (write) or written in place:
// room(n) gives n writable bytes, done(end) keeps what was written up to
// `end`, and a full block goes to the drain.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace scorvale {

class BlockBuffer {
public:
    // A block of 0 hands on every piece as soon as it is done.
    BlockBuffer(std::size_t block, std::function<void(std::string_view)> drain)
        : block_(block),
          capacity_(block + 4096),
          drain_(std::move(drain)),
          data_(std::make_unique_for_overwrite<char[]>(capacity_)) {}
    BlockBuffer(const BlockBuffer&) = delete;
    BlockBuffer& operator=(const BlockBuffer&) = delete;

    char* room(std::size_t n) {
        if (used_ + n > capacity_) {
            drain();
            if (n > capacity_) {
                capacity_ = n;
                data_ = std::make_unique_for_overwrite<char[]>(capacity_);
            }
        }
        return data_.get() + used_;
    }
    void done(const char* end) {
        used_ = static_cast<std::size_t>(end - data_.get());
        if (used_ >= block_) drain();
    }
    // A piece copied in; one as large as a block goes on without a copy.
    void write(std::string_view bytes) {
        if (used_ + bytes.size() > capacity_ || bytes.size() >= block_) {
            drain();
            if (bytes.size() >= block_) {
                if (!bytes.empty()) drain_(bytes);
                return;
            }
        }
        if (!bytes.empty()) std::memcpy(data_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
        if (used_ >= block_) drain();
    }
    // Hands on what is gathered.
    void drain() {
        if (used_ != 0) drain_(std::string_view(data_.get(), used_));
        used_ = 0;
    }
    // Forgets what is gathered.
    void clear() { used_ = 0; }

private:
    std::size_t block_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::function<void(std::string_view)> drain_;
    std::unique_ptr<char[]> data_;
};

}  // namespace scorvale
