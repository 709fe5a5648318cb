#pragma once
// Broken and hostile PNG and TIFF files made to order: byte surgery on good
// files of both formats, with what opening each must give.
#include <cstdint>
#include <string>
#include <vector>

#include "support/bad_files.h"

namespace tolvara::testing {

// A PNG chunk: length, type, data and its CRC.
Bytes pngChunk(const std::string& type, const Bytes& data);
// The offset of the first chunk of that type (its length field). Throws when there is none.
std::size_t pngChunkOffset(const Bytes& png, const std::string& type);

// The offset of the value (or value offset) field of `tag` in the first
// directory of a little-endian classic TIFF. Throws when there is none.
std::size_t tiffEntryValueOffset(const Bytes& tiff, std::uint16_t tag);
// The offset of the count field of the same entry.
std::size_t tiffEntryCountOffset(const Bytes& tiff, std::uint16_t tag);
void putLittle32(Bytes& bytes, std::size_t at, std::uint32_t value);

// The PNG and TIFF cases of the corpus, named .png and .tif, and a few named
// for another format than they hold.
std::vector<BadFileCase> badPngTiffCases();

}  // namespace tolvara::testing
