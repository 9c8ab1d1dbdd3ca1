#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace platform {

// OpenAL Soft, opened by the thread that opens the sound device instead of linked: it and the
// sound servers' libraries it brings would otherwise be loaded before the first frame, and the
// device is opened after it anyway. The functions are those of OpenAL's own headers.
struct OpenAlLibrary {
  decltype(&alcOpenDevice) openDevice = nullptr;
  decltype(&alcCloseDevice) closeDevice = nullptr;
  decltype(&alcCreateContext) createContext = nullptr;
  decltype(&alcDestroyContext) destroyContext = nullptr;
  decltype(&alcMakeContextCurrent) makeContextCurrent = nullptr;
  decltype(&alcGetString) deviceString = nullptr;
  decltype(&alcIsExtensionPresent) deviceHasExtension = nullptr;
  decltype(&alcGetIntegerv) deviceIntegers = nullptr;
  decltype(&alGetError) getError = nullptr;
  decltype(&alGenSources) genSources = nullptr;
  decltype(&alDeleteSources) deleteSources = nullptr;
  decltype(&alGenBuffers) genBuffers = nullptr;
  decltype(&alDeleteBuffers) deleteBuffers = nullptr;
  decltype(&alBufferData) bufferData = nullptr;
  decltype(&alSourcei) sourcei = nullptr;
  decltype(&alSourcef) sourcef = nullptr;
  decltype(&alSource3f) source3f = nullptr;
  decltype(&alGetSourcei) getSourcei = nullptr;
  decltype(&alSourcePlay) sourcePlay = nullptr;
  decltype(&alSourceStop) sourceStop = nullptr;
  decltype(&alSourcePause) sourcePause = nullptr;
  decltype(&alSourceRewind) sourceRewind = nullptr;
  decltype(&alSourceQueueBuffers) sourceQueueBuffers = nullptr;
  decltype(&alSourceUnqueueBuffers) sourceUnqueueBuffers = nullptr;
  std::string error;  // why OpenAL cannot be used; empty when it can
};

inline constexpr const char* kOpenAlSoname = "libopenal.so.1";

// Opens the library of that name and looks its functions up; logs nothing.
OpenAlLibrary LoadOpenAl(const char* soname);

// The game's OpenAL, opened once by whichever thread asks first (the sound device's own thread,
// then the main thread uses the same table).
const OpenAlLibrary& OpenAl();

}  // namespace platform
