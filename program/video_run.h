// video_run.h -- rendering a recording to a video file: -replay FILE -video OUT.webm, with -video-scale N
// and -video-lossless.
#pragma once

namespace vexmoor {

// Reads "-video FILE", "-video-scale N" and "-video-lossless" (without regard to case). FILE must be there
// as replay_parse_command_line asks of its files, N a whole number from 1 to MAX_VIDEO_SCALE, and -video
// needs -replay: false and a message on stderr otherwise.
bool video_parse_command_line(int argc, const char* const* argv);
constexpr int MAX_VIDEO_SCALE = 8;
// True when the command line asks for a video.
bool video_requested();

// The whole program for -video: renders the recording opened by replay_parse_command_line with no display
// and no sound card into the file in one step (a temporary file renamed once it is whole), shows the
// progress on stderr, and prints the playback's end line on stdout as -verify does. Returns the exit code:
// 0 when the video was written; 1, and no file, when the recording does not match, the video could not be
// written, or a quit request stopped it.
int replay_render_video();

}  // namespace vexmoor
