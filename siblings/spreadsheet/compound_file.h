#pragma once
// The Compound File container (version 3, 512-byte sectors) that a .xls
// file is: a header, the sectors of the one stream it holds, the sector
// allocation table (with its DIFAT extension past 109 table sectors), and
// the directory naming the stream.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace zerkel {

// The largest stream a version 3 file holds.
inline constexpr std::uint64_t kMaxCompoundStream = 0x7FFFFFFF;

// Writes the container to out, from its current position (the start of an
// empty file). writeStream must write exactly `size` bytes (at most
// kMaxCompoundStream) to out: the stream named `name`. A stream shorter than
// 4,096 bytes is padded with zeros to that size, so it never needs the
// container's mini stream. Returns false when a write fails (errno says
// why).
bool writeCompoundFile(std::FILE* out, const std::u16string& name, std::uint64_t size,
                       const std::function<void()>& writeStream);

} // namespace zerkel
