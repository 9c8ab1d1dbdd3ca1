/*
 * Fills a table of OpenAL entry points by looking each one up by name at run time, and shares one
 * such table across the process.
 */
#include "platform/backend/sdl/OpenAlLibrary.hpp"

#include "platform/core/LateLibrary.hpp"

namespace platform {

// The returned pointers are called after the local `library` is destroyed, so they must stay valid
// without it.
OpenAlLibrary LoadOpenAl(const char* soname) {
  OpenAlLibrary al;
  LateLibrary library(soname);
  library.Find("alcOpenDevice", al.openDevice);
  library.Find("alcCloseDevice", al.closeDevice);
  library.Find("alcCreateContext", al.createContext);
  library.Find("alcDestroyContext", al.destroyContext);
  library.Find("alcMakeContextCurrent", al.makeContextCurrent);
  library.Find("alcGetString", al.deviceString);
  library.Find("alcIsExtensionPresent", al.deviceHasExtension);
  library.Find("alcGetIntegerv", al.deviceIntegers);
  // From here on the functions act on the current context, so they need a successful
  // makeContextCurrent first.
  library.Find("alGetError", al.getError);
  library.Find("alGenSources", al.genSources);
  library.Find("alDeleteSources", al.deleteSources);
  library.Find("alGenBuffers", al.genBuffers);
  library.Find("alDeleteBuffers", al.deleteBuffers);
  library.Find("alBufferData", al.bufferData);
  library.Find("alSourcei", al.sourcei);
  library.Find("alSourcef", al.sourcef);
  library.Find("alSource3f", al.source3f);
  library.Find("alGetSourcei", al.getSourcei);
  library.Find("alSourcePlay", al.sourcePlay);
  library.Find("alSourceStop", al.sourceStop);
  library.Find("alSourcePause", al.sourcePause);
  library.Find("alSourceRewind", al.sourceRewind);
  library.Find("alSourceQueueBuffers", al.sourceQueueBuffers);
  library.Find("alSourceUnqueueBuffers", al.sourceUnqueueBuffers);
  // Read after the last lookup to take in errors from all of them; OpenAlAudio::Open runs silent
  // when this text is not empty.
  al.error = library.Error();
  return al;
}

// OpenAlAudio stores a reference to this table, hence the static lifetime. A failed load is kept
// too: later calls return the same error without trying again.
const OpenAlLibrary& OpenAl() {
  // A function-local static: the first caller loads it, any other waits for that to finish.
  static const OpenAlLibrary al = LoadOpenAl(kOpenAlSoname);
  return al;
}

}  // namespace platform
