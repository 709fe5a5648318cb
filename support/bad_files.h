#pragma once
// Broken and hostile files made to order, for the bad-file test and the
// measurement of what each one costs: byte surgery on good JPEG files, and
// the table of cases with what opening each must give.
#include <cstdint>
#include <string>
#include <vector>

namespace tolvara::testing {

using Bytes = std::vector<std::uint8_t>;

// The first frame header (SOF0 ... SOF15) of `jpeg`: the offset of its 0xFF.
// Throws std::runtime_error when there is none.
std::size_t frameHeaderOffset(const Bytes& jpeg);
// The file with its frame header's marker replaced (0xC1 extended, 0xC3 lossless...).
Bytes withFrameMarker(Bytes jpeg, std::uint8_t marker);
// The file with its frame header's sample precision replaced.
Bytes withPrecision(Bytes jpeg, int bits);
// The file with its frame header's width and height replaced, the data kept.
Bytes declaringSize(Bytes jpeg, int width, int height);
// The first `percent` per cent of the file, rounded down.
Bytes cutAt(const Bytes& bytes, int percent);

// What is put at a case's path.
enum class BadFileKind {
    File,       // a regular file of the case's bytes
    Directory,  // an empty directory
    Fifo,       // a named pipe nobody writes to
    LinkLoop,   // a symbolic link to a link back to it
    Deleted,    // a file of the case's bytes, removed once chosen (see createBadFile)
};

// Where the open-image command stops on the case. Either failure leaves the
// window as it was.
enum class BadFileOutcome {
    Opens,        // the picture is shown
    FailsToLoad,  // an error loading the file or reading its header
    FailsToDecode // an error decoding its pixels, after its header and density were read
};

struct BadFileCase {
    std::string name;  // a file name ending in .jpg
    BadFileKind kind = BadFileKind::File;
    Bytes bytes;
    BadFileOutcome outcome = BadFileOutcome::Opens;
    // The message of the error report. For the file-open error, the system's
    // reason alone (the program puts "Impossible d'ouvrir le fichier" and the
    // name before it: see expectedMessage).
    std::string message;
    int dpi = 300;  // the density the file declares, read once it has loaded
    // When it opens: the picture's size, and one pixel's colour (0xRRGGBB,
    // within `tolerance` per channel) when `checkPixel`.
    int width = 0;
    int height = 0;
    bool checkPixel = false;
    int pixelX = 0;
    int pixelY = 0;
    std::uint32_t colour = 0;
    int tolerance = 0;
    // A picture too large for memory: the bytes of the bitmap it declares.
    // It is refused only where the machine has less than twice them free.
    std::uint64_t declaredBitmapBytes = 0;
};

// Case builders: a file that opens, with its density and size; the same with
// one pixel's colour checked; a file whose opening fails with `message`; the
// same declaring a colour picture of `width` x `height` too large for memory.
BadFileCase opening(std::string name, Bytes bytes, int dpi, int width, int height);
BadFileCase withPixel(BadFileCase c, int x, int y, std::uint32_t colour, int tolerance);
BadFileCase failing(std::string name, BadFileKind kind, Bytes bytes, BadFileOutcome outcome, std::string message, int dpi = 300);
BadFileCase declaringColour(BadFileCase c, std::uint32_t width, std::uint32_t height);

// The corpus: every case named in the contract of the open-image command,
// from an empty file to a flood of scans.
std::vector<BadFileCase> badFileCases();

// Puts the case at `path`. A Deleted case's file is created too: removing it
// is the chooser's part.
void createBadFile(const BadFileCase& c, const std::string& path);

// The exact text the error report shows for the case opened from `path`.
std::string expectedMessage(const BadFileCase& c, const std::string& path);

}  // namespace tolvara::testing
