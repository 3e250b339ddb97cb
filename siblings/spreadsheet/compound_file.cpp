/*
 * Writes a Compound File holding one named stream, in a fixed order: the header sector, the
 * stream's sectors padded to whole sectors, the FAT sectors, any DIFAT sectors and one directory
 * sector. layoutFor counts the sectors of each part, and Layout::entry derives every FAT entry
 * from those counts alone, so no table is kept in memory. The caller's callback writes the stream
 * bytes during the pass. The stream is one contiguous chain from sector 0 and is stored as at
 * least 4096 bytes, so the mini stream is never used.
 */
#include "compound_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zerkel {

namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kEntriesPerSector = kSectorSize / 4;
constexpr std::uint32_t kHeaderDifatEntries = 109;
// A DIFAT sector lists 127 table sectors and links to the next one.
constexpr std::uint32_t kDifatEntriesPerSector = kEntriesPerSector - 1;
constexpr std::uint64_t kMiniStreamCutoff = 4096;

constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// A zero-filled sector buffer written little-endian, so fields never set stay zero.
class Sector {
public:
    Sector() { bytes_.fill(0); }
    void u8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    void u16(std::size_t at, std::uint16_t v)
    {
        u8(at, static_cast<std::uint8_t>(v));
        u8(at + 1, static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::size_t at, std::uint32_t v)
    {
        u16(at, static_cast<std::uint16_t>(v));
        u16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    bool writeTo(std::FILE* out) const { return std::fwrite(bytes_.data(), 1, bytes_.size(), out) == bytes_.size(); }

private:
    std::array<std::uint8_t, kSectorSize> bytes_;
};

// Where everything goes: the stream's sectors first, then the allocation
// table, its DIFAT sectors and the directory.
struct Layout {
    std::uint32_t streamSectors = 0;
    std::uint32_t fatSectors = 0;
    std::uint32_t difatSectors = 0;

    std::uint32_t firstFat() const { return streamSectors; }
    std::uint32_t firstDifat() const { return streamSectors + fatSectors; }
    std::uint32_t directory() const { return streamSectors + fatSectors + difatSectors; }
    std::uint32_t total() const { return directory() + 1; }

    // What the allocation table says of a sector.
    std::uint32_t entry(std::uint32_t sector) const
    {
        // Example with 8 stream sectors, 1 FAT sector and no DIFAT: sectors 0–6 chain to the next,
        // 7 ends the chain, 8 is marked FAT, 9 (the directory) ends its chain, and entries 10–127
        // are free.
        if (sector + 1 < streamSectors)
            return sector + 1;
        if (sector + 1 == streamSectors)
            return kEndOfChain;
        if (sector < firstDifat())
            return kFatSector;
        if (sector < directory())
            return kDifatSector;
        if (sector == directory())
            return kEndOfChain;
        return kFree;
    }
};

Layout layoutFor(std::uint64_t streamSize)
{
    Layout layout;
    // Rounded up: 4096 bytes take 8 sectors, 4097 take 9.
    layout.streamSectors = static_cast<std::uint32_t>((streamSize + kSectorSize - 1) / kSectorSize);
    // The table must cover itself and its DIFAT sectors too.
    for (;;) {
        // The FAT count starts at 0 and grows until the FAT has an entry for every sector,
        // including its own and the DIFAT's. The DIFAT count is recomputed each round, since it
        // adds to the total. Example: 110 FAT sectors need (1 + 126) / 127 = 1 DIFAT sector.
        layout.difatSectors = layout.fatSectors > kHeaderDifatEntries
            ? (layout.fatSectors - kHeaderDifatEntries + kDifatEntriesPerSector - 1) / kDifatEntriesPerSector
            : 0;
        if (static_cast<std::uint64_t>(layout.fatSectors) * kEntriesPerSector >= layout.total())
            return layout;
        ++layout.fatSectors;
    }
}

void directoryEntry(Sector& sector, std::size_t at, const std::u16string& name, std::uint8_t type,
                    std::uint32_t child, std::uint32_t start, std::uint32_t size)
{
    for (std::size_t i = 0; i < name.size() && i < 31; ++i)
        sector.u16(at + 2 * i, name[i]);
    // Name length in bytes with its terminating null: "Root Entry", 10 units, gives 22. Names past
    // 31 units are cut.
    sector.u16(at + 64, static_cast<std::uint16_t>((std::min<std::size_t>(name.size(), 31) + 1) * 2));
    sector.u8(at + 66, type);
    sector.u8(at + 67, 1); // black: a tree of one node
    // No left or right sibling, since each tree holds one entry.
    sector.u32(at + 68, kNoStream);
    sector.u32(at + 72, kNoStream);
    sector.u32(at + 76, child);
    sector.u32(at + 116, start);
    sector.u32(at + 120, size);
}

void unusedEntry(Sector& sector, std::size_t at)
{
    sector.u32(at + 68, kNoStream);
    sector.u32(at + 72, kNoStream);
    sector.u32(at + 76, kNoStream);
}

} // namespace

bool writeCompoundFile(std::FILE* out, const std::u16string& name, std::uint64_t size,
                       const std::function<void()>& writeStream)
{
    // A short stream is declared and laid out as 4096 bytes, and the zeros after it fill the gap.
    const std::uint64_t stored = std::max(size, kMiniStreamCutoff);
    const Layout layout = layoutFor(stored);

    Sector header;
    static constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (std::size_t i = 0; i < sizeof kSignature; ++i)
        header.u8(i, kSignature[i]);
    header.u16(24, 0x003E);
    header.u16(26, 0x0003);
    header.u16(28, 0xFFFE);
    header.u16(30, 9);
    header.u16(32, 6);
    // The header records the FAT sector count, the directory sector, the DIFAT start (end of chain
    // when there is none) and count, and the first 109 FAT sector numbers, with the unused slots
    // marked free.
    header.u32(44, layout.fatSectors);
    header.u32(48, layout.directory());
    header.u32(56, static_cast<std::uint32_t>(kMiniStreamCutoff));
    // No mini FAT: end of chain and a count of 0.
    header.u32(60, kEndOfChain);
    header.u32(64, 0);
    header.u32(68, layout.difatSectors ? layout.firstDifat() : kEndOfChain);
    header.u32(72, layout.difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        header.u32(76 + 4 * i, i < layout.fatSectors ? layout.firstFat() + i : kFree);
    if (!header.writeTo(out))
        return false;

    // writeStream returns nothing, so a failure inside it must throw. The padding below relies on
    // it having written exactly size bytes.
    writeStream();
    static const std::array<std::uint8_t, kSectorSize> kZeros{};
    // Example: size 100 is stored as 4096, which is 8 sectors, so 3996 zeros follow.
    const std::uint64_t padding = static_cast<std::uint64_t>(layout.streamSectors) * kSectorSize - size;
    for (std::uint64_t left = padding; left > 0;) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, kZeros.size()));
        if (std::fwrite(kZeros.data(), 1, chunk, out) != chunk)
            return false;
        left -= chunk;
    }

    for (std::uint32_t f = 0; f < layout.fatSectors; ++f) {
        Sector table;
        for (std::uint32_t i = 0; i < kEntriesPerSector; ++i)
            table.u32(4 * i, layout.entry(f * kEntriesPerSector + i));
        if (!table.writeTo(out))
            return false;
    }

    for (std::uint32_t d = 0; d < layout.difatSectors; ++d) {
        Sector difat;
        for (std::uint32_t i = 0; i < kDifatEntriesPerSector; ++i) {
            // DIFAT sector d lists FAT sectors 109 + 127d onwards.
            const std::uint64_t fat = kHeaderDifatEntries + std::uint64_t(d) * kDifatEntriesPerSector + i;
            difat.u32(4 * i, fat < layout.fatSectors ? layout.firstFat() + static_cast<std::uint32_t>(fat) : kFree);
        }
        // The last slot links to the next DIFAT sector, or ends the chain at the last one.
        difat.u32(4 * kDifatEntriesPerSector, d + 1 < layout.difatSectors ? layout.firstDifat() + d + 1 : kEndOfChain);
        if (!difat.writeTo(out))
            return false;
    }

    Sector directory;
    // The root's child is entry 1, the stream, which starts at sector 0 with the stored, padded
    // size.
    directoryEntry(directory, 0, u"Root Entry", 5, 1, kEndOfChain, 0);
    directoryEntry(directory, 128, name, 2, kNoStream, 0, static_cast<std::uint32_t>(stored));
    // The sector's two remaining 128-byte slots are left empty, with no links.
    unusedEntry(directory, 256);
    unusedEntry(directory, 384);
    return directory.writeTo(out);
}

} // namespace zerkel
