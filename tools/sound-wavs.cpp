// Writes every clip of the game's sound bank to a WAV file of its own, to listen to the
// sounds and to measure them (sox x.wav -n stat):
//   build/dev/tools/sound_wavs OUTDIR
#include <cstdio>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Wav.h"
#include "scene/Sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_wavs OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const toyswap::GameSoundBank bank = toyswap::MakeSoundBank();
  const engine::AudioClip* clips[] = {&bank.Win, &bank.Lost, &bank.Get, &bank.Click, &bank.Pop};
  int failed = 0;
  const auto write = [&](const engine::AudioClip& clip) {
    std::string error;
    const std::string path = dir + "/" + clip.Name() + ".wav";
    if (!engine::WriteWav(path, clip.Samples(), clip.SampleRate(), &error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      ++failed;
    }
  };
  for (const engine::AudioClip* clip : clips)
    write(*clip);
  for (const engine::AudioClip* clip : bank.Events())
    write(*clip);
  write(bank.Music);
  return failed == 0 ? 0 : 1;
}
