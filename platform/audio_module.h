#pragma once

#include "core/sound_player.h"

// The contract between the program and its audio module, a shared library opened when the first
// sound plays, so that a session that plays none never loads the sound system's client library.
// The module exports one C function that makes a backend (PulseAudioBackend); the caller owns it.
namespace AudioModule {

// The module's file name, looked up beside the executable, then in the installed module folder.
constexpr char FileName[] = "chronelle-audio.so";
constexpr char EntryPoint[] = "chronelle_create_audio_backend";
using CreateBackend = IAudioBackend *(*)();

} // namespace AudioModule
