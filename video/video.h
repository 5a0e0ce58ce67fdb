// video.h -- WebM files of the game's frames and sound: VP9 pictures and Opus sound through FFmpeg's
// libraries. The writer knows nothing of the game: it takes 16-bit bitmaps and 16-bit stereo samples.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>

namespace vexmoor {

struct WebmWriter;

struct WebmFormat {
    int width, height;      // pixels of every frame, both even
    int frames_per_second;  // the pictures' rate
    int sample_rate;        // stereo frames of sound a second: 48000, 24000, 16000, 12000 or 8000 (Opus's)
    bool lossless;          // VP9's lossless mode in 4:4:4 RGB (every pixel exact) instead of 4:2:0 at a
                            // constant quality
};

// Opens a WebM file at path (which must not be there yet) for frames and sound of that format. Null, and
// why in problem, when the file or an encoder cannot be made. Every buffer the writer needs is made here.
WebmWriter* open_webm(const char* path, const WebmFormat& format, char* problem, std::size_t size);
// Encodes the next frame: a 15- or 16-bit bitmap of the format's size (red in the top bits). False when
// encoding or writing failed.
bool webm_add_frame(WebmWriter* writer, BITMAP* frame);
// Adds frames stereo frames of sound (interleaved left and right, signed 16 bits) after those added before.
bool webm_add_sound(WebmWriter* writer, const std::int16_t* samples, int frames);
// Encodes what the encoders still hold (the last sound padded with silence) and writes the file's end.
// False when that failed; the file is whole only after true.
bool finish_webm(WebmWriter* writer);
// Closes the file (finished or not) and frees the writer.
void close_webm(WebmWriter* writer);

// Seconds spent in the encoders and the file since the writer was opened.
double webm_encoding_seconds(const WebmWriter* writer);

}  // namespace vexmoor
