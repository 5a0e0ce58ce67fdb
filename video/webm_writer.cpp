// webm_writer.cpp -- writes a WebM file of VP9 pictures and Opus sound with FFmpeg's libraries
// (libavformat, libavcodec, libswscale): the frames converted from the game's 16-bit pixels, the sound
// gathered into the encoder's frame size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "video/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vexmoor {

// Turns game bitmaps and stereo samples into one WebM file, with two encoders feeding a single
// muxer. Pictures are converted and encoded one call at a time, while sound collects in pending
// until it fills an encoder frame; both then go through encode and drain into the file. The two
// counters are the only clock: each stream's timestamps come from how much has been added, not
// from when. Calls must run open, then frames and sound in whatever mix, then finish once, then
// close.
struct WebmWriter {
    AVFormatContext* file = nullptr;
    AVCodecContext* pictures = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* picture_stream = nullptr;
    AVStream* sound_stream = nullptr;
    SwsContext* converter15 = nullptr;
    SwsContext* converter16 = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound_frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<std::int16_t> pending;  // sound not yet a whole encoder frame, interleaved
    int pending_frames = 0;
    std::int64_t next_picture = 0;  // in frames
    std::int64_t next_sound = 0;    // in samples
    double encoding_seconds = 0;
    WebmFormat format{};
};

namespace {

using Clock = std::chrono::steady_clock;

// Adds the time since start to the writer's encoding time when it goes out of scope.
struct EncodingTime {
    // The destructor does the adding, so the early returns on failure are counted too.
    WebmWriter* writer;
    Clock::time_point start = Clock::now();
    ~EncodingTime() { writer->encoding_seconds += std::chrono::duration<double>(Clock::now() - start).count(); }
};

void say(char* problem, std::size_t size, const char* what, int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(error, reason, sizeof reason);
    std::snprintf(problem, size, "%s (%s)", what, reason);
}

// Hands every packet the encoder has ready to the file.
bool drain(WebmWriter* w, AVCodecContext* encoder, AVStream* stream)
{
    // One frame sent can yield no packet or several, so this reads until the encoder wants more
    // input (EAGAIN) or, after a flush, has nothing left (EOF). Both are normal ends. Emptying the
    // encoder each time also keeps it ready to accept the next frame.
    for (;;) {
        const int got = avcodec_receive_packet(encoder, w->packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The encoder counts in its own units, the file in the stream's. At 60 frames a second and
        // a stream unit of one millisecond, picture 3 becomes 50.
        av_packet_rescale_ts(w->packet, encoder->time_base, stream->time_base);
        w->packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one
        // serves for both streams. It may hold packets back to put pictures and sound in time
        // order.
        if (av_interleaved_write_frame(w->file, w->packet) < 0) return false;
    }
}

// A null frame tells the encoder that no more input follows: drain then collects all it still
// holds, and the encoder accepts no frames afterwards.
bool encode(WebmWriter* w, AVCodecContext* encoder, AVStream* stream, AVFrame* frame)
{
    if (avcodec_send_frame(encoder, frame) < 0) return false;
    return drain(w, encoder, stream);
}

AVCodecContext* open_picture_encoder(WebmWriter* w, char* problem, std::size_t size)
{
    const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
    if (!vp9) {
        std::snprintf(problem, size, "this FFmpeg has no VP9 encoder (libvpx-vp9)");
        return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(vp9);
    c->width = w->format.width;
    c->height = w->format.height;
    c->time_base = AVRational{1, w->format.frames_per_second};
    c->framerate = AVRational{w->format.frames_per_second, 1};
    c->gop_size = 2 * w->format.frames_per_second;  // a key frame every two seconds, for seeking
    c->thread_count = 1;
    if (w->format.lossless) {
        // Planar RGB goes in without conversion to luma and chroma, which would round the colours
        // before the lossless coder saw them.
        c->pix_fmt = AV_PIX_FMT_GBRP;
        c->colorspace = AVCOL_SPC_RGB;
        av_opt_set_int(c->priv_data, "lossless", 1, 0);
    } else {
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->colorspace = AVCOL_SPC_BT470BG;
        c->color_range = AVCOL_RANGE_MPEG;
        // With no target bit rate, the crf value alone governs quality; left at FFmpeg's default
        // rate, it would also be held to that rate.
        c->bit_rate = 0;
        av_opt_set_int(c->priv_data, "crf", 30, 0);
    }
    // The quickest of the encoder's settings: the game's frames are flat colours that it codes cheaply.
    av_opt_set(c->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
    // WebM keeps codec setup data in the file's header, not in the packets. The flag must be set
    // before the encoder opens, and add_stream copies the resulting data.
    if (w->file->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, vp9, nullptr);
    if (opened < 0) {
        say(problem, size, "the VP9 encoder could not start", opened);
        // Freeing also sets c to null, so the return below reports the failure.
        avcodec_free_context(&c);
    }
    return c;
}

AVCodecContext* open_sound_encoder(WebmWriter* w, char* problem, std::size_t size)
{
    const AVCodec* opus = avcodec_find_encoder_by_name("libopus");
    if (!opus) {
        std::snprintf(problem, size, "this FFmpeg has no Opus encoder (libopus)");
        return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(opus);
    c->sample_rate = w->format.sample_rate;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&c->ch_layout, 2);
    c->bit_rate = 128000;
    c->time_base = AVRational{1, w->format.sample_rate};
    if (w->file->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, opus, nullptr);
    if (opened < 0) {
        say(problem, size, "the Opus encoder could not start", opened);
        avcodec_free_context(&c);
    }
    return c;
}

AVStream* add_stream(WebmWriter* w, AVCodecContext* encoder)
{
    AVStream* stream = avformat_new_stream(w->file, nullptr);
    if (!stream) return nullptr;
    avcodec_parameters_from_context(stream->codecpar, encoder);
    // Only a request: writing the header may replace it with the container's own unit, which is
    // why drain reads the stream's value for each packet.
    stream->time_base = encoder->time_base;
    return stream;
}

// Needs both encoders open already, since the sound encoder's frame_size is known only then.
bool make_buffers(WebmWriter* w)
{
    w->picture = av_frame_alloc();
    w->picture->format = w->pictures->pix_fmt;
    w->picture->width = w->format.width;
    w->picture->height = w->format.height;
    w->sound_frame = av_frame_alloc();
    w->sound_frame->format = AV_SAMPLE_FMT_S16;
    w->sound_frame->nb_samples = w->sound->frame_size;
    av_channel_layout_copy(&w->sound_frame->ch_layout, &w->sound->ch_layout);
    w->packet = av_packet_alloc();
    if (av_frame_get_buffer(w->picture, 0) < 0 || av_frame_get_buffer(w->sound_frame, 0) < 0) return false;
    // Two values for each stereo frame: an encoder frame of 960 takes 1920 values, or 3840 bytes.
    w->pending.assign(static_cast<std::size_t>(w->sound->frame_size) * 2, 0);
    // The frames keep their size; the colours of 4:2:0 are averaged over each 2 x 2 block (the fire lights
    // even rows only: a colour taken from one pixel of the block would lose it).
    const AVPixelFormat out = w->pictures->pix_fmt;
    w->converter15 = sws_getContext(w->format.width, w->format.height, AV_PIX_FMT_RGB555, w->format.width,
                                    w->format.height, out, SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    w->converter16 = sws_getContext(w->format.width, w->format.height, AV_PIX_FMT_RGB565, w->format.width,
                                    w->format.height, out, SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    return w->converter15 && w->converter16;
}

// Encodes the pending sound as one encoder frame, padded with silence when it is short.
bool encode_pending_sound(WebmWriter* w)
{
    if (av_frame_make_writable(w->sound_frame) < 0) return false;
    const int frame_size = w->sound->frame_size;
    // Clears what an earlier frame left behind the new samples. When pending is full the range is
    // empty and nothing changes.
    std::fill(w->pending.begin() + w->pending_frames * 2, w->pending.end(), 0);
    std::memcpy(w->sound_frame->data[0], w->pending.data(), static_cast<std::size_t>(frame_size) * 4);
    w->sound_frame->pts = w->next_sound;
    // Advances by the whole frame, padding included, so a short frame in mid-stream would delay
    // all later sound. Only finish_webm sends one.
    w->next_sound += frame_size;
    w->pending_frames = 0;
    return encode(w, w->sound, w->sound_stream, w->sound_frame);
}

}  // namespace

WebmWriter* open_webm(const char* path, const WebmFormat& format, char* problem, std::size_t size)
{
    auto* w = new WebmWriter;
    w->format = format;
    av_log_set_level(AV_LOG_ERROR);
    // Comes before the encoders, which read the container's flags from it.
    const int made = avformat_alloc_output_context2(&w->file, nullptr, "webm", path);
    if (made < 0 || !w->file) {
        say(problem, size, "FFmpeg cannot write WebM files", made);
        close_webm(w);
        return nullptr;
    }
    w->pictures = open_picture_encoder(w, problem, size);
    if (w->pictures) w->sound = open_sound_encoder(w, problem, size);
    // One test covers both encoders: without the picture encoder, the sound encoder is never
    // tried. The helper that failed has already filled problem.
    if (!w->sound) {
        close_webm(w);
        return nullptr;
    }
    w->picture_stream = add_stream(w, w->pictures);
    w->sound_stream = add_stream(w, w->sound);
    if (!w->picture_stream || !w->sound_stream || !make_buffers(w)) {
        std::snprintf(problem, size, "not enough memory for the video's buffers");
        close_webm(w);
        return nullptr;
    }
    // The file is created only once encoders and buffers exist, so a failure in those leaves
    // nothing at path.
    const int opened = avio_open(&w->file->pb, path, AVIO_FLAG_WRITE);
    if (opened < 0) {
        say(problem, size, "the file could not be made", opened);
        close_webm(w);
        return nullptr;
    }
    const int header = avformat_write_header(w->file, nullptr);
    if (header < 0) {
        say(problem, size, "the file's header could not be written", header);
        close_webm(w);
        return nullptr;
    }
    return w;
}

bool webm_add_frame(WebmWriter* w, BITMAP* frame)
{
    EncodingTime time{w};
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
    // fresh one in that case, so new pixels can't alter a picture still being encoded.
    if (av_frame_make_writable(w->picture) < 0) return false;
    const int depth = bitmap_color_depth(frame);
    SwsContext* converter = depth == 15 ? w->converter15 : w->converter16;
    const std::uint8_t* rows[1] = {frame->line[0]};
    // The distance in bytes between rows is taken from the bitmap's own row pointers. A bitmap of
    // one row has no second pointer, so its width at two bytes a pixel is used.
    const int pitch[1] = {frame->h > 1 ? static_cast<int>(frame->line[1] - frame->line[0]) : frame->w * 2};
    sws_scale(converter, rows, pitch, 0, frame->h, w->picture->data, w->picture->linesize);
    w->picture->pts = w->next_picture++;
    return encode(w, w->pictures, w->picture_stream, w->picture);
}

bool webm_add_sound(WebmWriter* w, const std::int16_t* samples, int frames)
{
    EncodingTime time{w};
    const int frame_size = w->sound->frame_size;
    while (frames > 0) {
        // Takes no more than the room left. With a frame size of 960 and nothing pending, 1000
        // frames give one encoded frame and 40 kept; 800 more then make 840 and encode nothing.
        const int take = std::min(frames, frame_size - w->pending_frames);
        std::memcpy(w->pending.data() + w->pending_frames * 2, samples, static_cast<std::size_t>(take) * 4);
        w->pending_frames += take;
        samples += take * 2;
        frames -= take;
        if (w->pending_frames == frame_size && !encode_pending_sound(w)) return false;
    }
    return true;
}

bool finish_webm(WebmWriter* w)
{
    EncodingTime time{w};
    // Must come before the flush below, after which the sound encoder takes no more frames.
    if (w->pending_frames > 0 && !encode_pending_sound(w)) return false;
    if (!encode(w, w->pictures, w->picture_stream, nullptr) || !encode(w, w->sound, w->sound_stream, nullptr))
        return false;
    // Writes out packets the muxer still holds for ordering, so both encoders must be drained
    // first.
    if (av_write_trailer(w->file) != 0) return false;
    avio_flush(w->file->pb);
    // Buffered writes can fail late; the flush forces them out and the error field then shows
    // whether one did.
    return w->file->pb->error == 0;
}

// Also cleans up after a failed open: members start as null, and the FFmpeg free functions accept
// null.
void close_webm(WebmWriter* w)
{
    if (!w) return;
    // Must precede freeing the context, which doesn't close the file itself and would lose the
    // pointer to it.
    if (w->file && w->file->pb) avio_closep(&w->file->pb);
    avformat_free_context(w->file);
    avcodec_free_context(&w->pictures);
    avcodec_free_context(&w->sound);
    sws_freeContext(w->converter15);
    sws_freeContext(w->converter16);
    av_frame_free(&w->picture);
    av_frame_free(&w->sound_frame);
    av_packet_free(&w->packet);
    delete w;
}

// Covers adding frames, adding sound and finishing, conversion and copying included; opening and
// closing aren't timed.
double webm_encoding_seconds(const WebmWriter* w) { return w->encoding_seconds; }

}  // namespace vexmoor
