/*
 * Serves the frontend files built into the program, which are stored Brotli-compressed under their
 * paths. find_asset looks a path up exactly and streams its bytes through a Brotli decoder in
 * 4096-byte steps. list_assets hands out the compressed map itself. list_page_hashes joins the
 * global CSP hashes with those of one page.
 */
#include "config/compiled_assets.hpp"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <memory>
#include <span>

namespace zelvo {
namespace {

// Size of each piece that the decoder reads and writes at a time.
constexpr std::size_t brotli_piece_size = 4096;

// Lets unique_ptr destroy the decoder on every return path of decompress_brotli.
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

std::optional<std::vector<std::uint8_t>> decompress_brotli(std::span<const std::uint8_t> input) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> output;
    // The input size is only a first guess; insert grows the vector as needed.
    output.reserve(input.size());
    std::array<std::uint8_t, brotli_piece_size> piece{};
    std::size_t offset = 0;
    while (true) {
        // Offers at most 4096 input bytes per call. offset then moves forward only by the bytes
        // the decoder consumed (chunk minus available_in), so unread input is offered again on the
        // next pass.
        std::size_t chunk = std::min(brotli_piece_size, input.size() - offset);
        const std::uint8_t* next_in = input.data() + offset;
        std::size_t available_in = chunk;
        std::uint8_t* next_out = piece.data();
        std::size_t available_out = piece.size();
        BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        offset += chunk - available_in;
        // Appends what the decoder wrote, from the start of piece up to next_out, before acting on
        // the result, so the output of the final call is kept as well.
        output.insert(output.end(), piece.data(), next_out);
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            return output;
        // The piece is full; the loop continues with an empty piece and the input from offset.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            // The decoder wants more input but all of it has been consumed, so the stream is
            // truncated. Returning nothing here keeps the loop from spinning forever.
            if (offset == input.size()) {
                return std::nullopt;
            }
            break;
        case BROTLI_DECODER_RESULT_ERROR:
            return std::nullopt;
        }
    }
}

} // namespace

// Does nothing; the assets need no preparation.
void CompiledAssets::prepare_assets() const {}

std::optional<std::vector<std::uint8_t>> CompiledAssets::find_asset(std::string_view path) const {
    auto found = files.find(path);
    if (found == files.end()) {
        return std::nullopt;
    }
    return decompress_brotli(found->second);
}

const AssetFiles& CompiledAssets::list_assets() const {
    return files;
}

std::vector<std::reference_wrapper<const CspHash>>
CompiledAssets::list_page_hashes(std::string_view page) const {
    // Copies references to the global hashes first, then appends the page's own; an unknown page
    // gets only the global ones. The references point into this object, so they must not outlive
    // it.
    std::vector<std::reference_wrapper<const CspHash>> hashes(global_csp_hashes.begin(),
                                                              global_csp_hashes.end());
    auto found = page_csp_hashes.find(page);
    if (found != page_csp_hashes.end()) {
        hashes.insert(hashes.end(), found->second.begin(), found->second.end());
    }
    return hashes;
}

} // namespace zelvo
