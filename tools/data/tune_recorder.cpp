// tune_recorder.cpp -- review tool: plays one tune of demo.dat once through the library's software synth
// and records what it sounds like to a WAV file, in real time.
//
// tune_recorder <demo.dat> <patches.dat> <object index> <out.wav>   (needs an X display)
//
// The library's ALSA output is sent through a file plugin into a named pipe; this program drains the pipe
// at the pace of real time, so the synth renders in step with the music's timer.
#include <allegro.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr int FRAME_BYTES = 4;  // stereo, 16 bits
constexpr int CHUNK_FRAMES = RATE / 50;

std::atomic<bool> recording{true};

// Reads the pipe no faster than real time and keeps the samples, made signed.
void drain(const std::string& pipe_path, std::vector<unsigned char>* out)
{
    const int fd = open(pipe_path.c_str(), O_RDONLY);
    if (fd < 0) return;
    const auto start = std::chrono::steady_clock::now();
    std::vector<unsigned char> chunk(CHUNK_FRAMES * FRAME_BYTES);
    long frames = 0;
    while (recording) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got <= 0) break;
        for (ssize_t i = 1; i < got; i += 2) chunk[i] ^= 0x80;
        out->insert(out->end(), chunk.begin(), chunk.begin() + got);
        frames += got / FRAME_BYTES;
        std::this_thread::sleep_until(start + std::chrono::microseconds(frames * 1000000LL / RATE));
    }
    close(fd);
}

bool write_wav(const std::string& path, const std::vector<unsigned char>& pcm)
{
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](unsigned v) { f.put(static_cast<char>(v & 0xFF)), f.put(static_cast<char>(v >> 8)); };
    f << "RIFF";
    u32(36 + pcm.size());
    f << "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(RATE), u32(RATE * FRAME_BYTES), u16(FRAME_BYTES), u16(16);
    f << "data";
    u32(pcm.size());
    f.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <demo.dat> <patches.dat> <object index> <out.wav>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/tune-recorder-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path home = pattern, pipe_path = home / "sound.pipe";
    mkfifo(pipe_path.c_str(), 0600);
    std::ofstream(home / ".asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \"" << pipe_path.string()
                                      << "\"; format \"raw\" }\n";
    setenv("HOME", home.c_str(), 1);

    std::vector<unsigned char> pcm;
    std::thread reader(drain, pipe_path.string(), &pcm);
    if (allegro_init() != 0 || install_timer() != 0) return 1;
    const std::string config = std::string("[sound]\npatches = ") + fs::absolute(argv[2]).string() + "\n";
    override_config_data(config.c_str(), static_cast<int>(config.size()));
    DATAFILE* data = load_datafile(argv[1]);
    const int index = std::atoi(argv[3]);
    if (!data || install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0 || data[index].type != DAT_MIDI) {
        std::fprintf(stderr, "cannot play object %d: %s\n", index, allegro_error);
        return 1;
    }
    play_midi(static_cast<MIDI*>(data[index].dat), FALSE);
    while (midi_pos >= 0) rest(20);
    rest(1500);  // the last notes' release
    remove_sound();  // closes the pipe's writing end, which ends the reader
    recording = false;
    reader.join();
    unload_datafile(data);
    fs::remove_all(home);
    return write_wav(argv[4], pcm) ? 0 : 1;
}
