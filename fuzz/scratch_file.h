#pragma once
// The file a fuzz target hands to the program: the readers take a file name,
// not bytes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvara::fuzz {

// Replaces the content of this process's scratch file with `data` and returns
// its name. The file lives in /dev/shm when it exists (no disk traffic at tens
// of thousands of inputs a second), is named after the target and the process
// (so parallel jobs do not share it), and is removed when the process exits.
const std::string& writeScratchFile(const char* target, const std::uint8_t* data, std::size_t size);

}  // namespace tolvara::fuzz
