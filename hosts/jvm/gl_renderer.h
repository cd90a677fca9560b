// The GL ES 2 renderer of the JNI library, drawing into the context the host's renderer thread
// has current.
#pragma once

namespace jnihost {

// Made on the first surface that has a context; later surfaces rebuild its GL objects through
// the entry point's recovery steps. Without a current context nothing is made.
void install_gl_renderer();

}  // namespace jnihost
