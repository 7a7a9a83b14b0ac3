/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream, built in a string before
 * anything reaches the disk. Encoder holds the libvorbis and libogg state: write() opens it, takes
 * the header packets, then feeds the samples in chunks while finished pages are appended to the
 * same string. That order is required, since a decoder needs the headers before any audio.
 */
#include "engine/audio/vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

// libvorbis' state, released in the order it was made.
class Encoder {
  public:
    // When the encoder refuses the settings, open_ stays false, so the destructor clears info_
    // alone and leaves the untouched structures be.
    bool open(int sampleRate, int channels, float quality) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, channels, sampleRate, quality) != 0) return false;
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // A fixed serial number: the same sound always packs to the same file.
        ogg_stream_init(&stream_, 0x416e746c);
        open_ = true;
        return true;
    }
    ~Encoder() {
        if (open_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
            vorbis_comment_clear(&comment_);
        }
        vorbis_info_clear(&info_);
    }

    void headers(std::string& out) {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // A flush forces out pages that are not yet full, so the headers end on their own page and
        // the audio starts on a fresh one, as Ogg Vorbis requires.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page, out);
    }

    void samples(const std::vector<float>& interleaved, int channels, std::string& out) {
        const size_t frames = interleaved.size() / static_cast<size_t>(channels);
        constexpr size_t kChunk = 4096;
        // 10000 frames go in as 4096, 4096 and 1808. The buffer is requested anew for each piece
        // and holds one array per channel, hence the de-interleaving.
        for (size_t at = 0; at < frames; at += kChunk) {
            const size_t n = std::min(kChunk, frames - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            for (size_t f = 0; f < n; ++f)
                for (int c = 0; c < channels; ++c)
                    buffer[c][f] = interleaved[(at + f) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            drain(out);
        }
        // Writing 0 frames marks the end of the stream, which lets the last blocks out; the flush
        // below then emits the final, partly filled page.
        vorbis_analysis_wrote(&dsp_, 0);
        drain(out);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page, out);
    }

  private:
    static void append(const ogg_page& page, std::string& out) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
    void drain(std::string& out) {
        ogg_packet packet;
        ogg_page page;
        // Packets come from the bitrate engine rather than from vorbis_analysis, hence its null
        // packet. Pages leave here only once libogg considers them full.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page, out);
            }
        }
    }

    // Zeroed so that the destructor's vorbis_info_clear is harmless even when write() rejects the
    // arguments before calling open().
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool open_ = false;
};

}  // namespace

bool VorbisEncoder::write(const std::filesystem::path& file, int sampleRate, int channels,
                          const std::vector<float>& interleaved, float quality, std::string& error) {
    Encoder encoder;
    // The channel test comes first, so samples() never divides by zero channels.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || !encoder.open(sampleRate, channels, quality)) {
        error = file.string() + ": Vorbis cannot encode " + std::to_string(channels) + " channels at " +
                std::to_string(sampleRate) + " Hz, quality " + std::to_string(quality);
        return false;
    }
    std::string bytes;
    encoder.headers(bytes);
    encoder.samples(interleaved, channels, bytes);
    // Opened only after encoding, so refused settings leave an existing file as it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
