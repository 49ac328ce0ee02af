// Writes a Windows icon file holding the given PNG images as they are, which Windows reads since Vista:
//   vimbra_write_ico OUT.ico IMAGE.png...
// Each image must be square, at most 256 pixels wide.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
constexpr std::size_t PNG_WIDTH_AT = 16;  // in the IHDR chunk, which comes first
constexpr std::size_t DIRECTORY_SIZE = 6;
// Four single bytes, two 16-bit fields and two 32-bit ones: 4 + 4 + 8. The image offsets rest on
// this, so it must match what main writes for each entry.
constexpr std::size_t ENTRY_SIZE = 16;
constexpr std::uint32_t LARGEST = 256;

// PNG stores integers high byte first, so 00 00 01 00 gives 256. The caller must make sure that at
// + 3 lies within bytes.
std::uint32_t big_endian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xff));
    out.push_back(static_cast<unsigned char>(value >> 8 & 0xff));
}

// Low half first, which extends put16's little-endian order to four bytes: 0x126 goes out as 26 01
// 00 00.
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.ico IMAGE.png...\n", argv[0]);
        return 2;
    }
    std::vector<Bytes> images;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The length is tested first because the width and height reads reach byte 23. A file that
        // cannot be opened yields no bytes and is rejected here too.
        const bool is_png = png.size() > PNG_WIDTH_AT + 8 &&
                            std::string_view(reinterpret_cast<const char*>(png.data()), PNG_SIGNATURE.size()) ==
                                PNG_SIGNATURE;
        if (!is_png || big_endian32(png, PNG_WIDTH_AT) != big_endian32(png, PNG_WIDTH_AT + 4) ||
            big_endian32(png, PNG_WIDTH_AT) > LARGEST) {
            std::fprintf(stderr, "%s: not a square PNG of at most 256 pixels\n", argv[i]);
            return 1;
        }
        images.push_back(std::move(png));
    }

    Bytes out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the whole directory: with two images, at 6 + 16 * 2 = 38. The second
    // image then starts at 38 plus the first one's length.
    auto offset = static_cast<std::uint32_t>(DIRECTORY_SIZE + ENTRY_SIZE * images.size());
    for (const Bytes& png : images) {
        const std::uint32_t size = big_endian32(png, PNG_WIDTH_AT);
        const auto byte = static_cast<unsigned char>(size % LARGEST);  // 256 is written as 0
        out.push_back(byte);
        out.push_back(byte);
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        put16(out, 1);     // colour planes
        put16(out, 32);    // bits per pixel
        put32(out, static_cast<std::uint32_t>(png.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    // Same order as the entries and no padding, or the offsets would point at the wrong bytes.
    for (const Bytes& png : images) out.insert(out.end(), png.begin(), png.end());

    // Opened only after every image has passed its checks, so a rejected one leaves an existing
    // icon file untouched.
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
