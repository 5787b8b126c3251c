#pragma once

namespace engine {

// Makes the GL driver let go of the textures and buffers deleted since its last frames. Mesa's
// software rasteriser keeps everything its last two scenes (the work between two flushes)
// used until those scenes are reused for newer work; a screen that has gone thus stays
// resident, its pictures and canvases megabytes of them, until the next screen has drawn a
// few frames, and an idle screen draws nothing. A few clears of a private 1 x 1 frame buffer,
// each flushed, reuse those scenes (eight: more than two are queued when the rasteriser falls
// behind). Changes no pixel of any other frame buffer; the bound frame buffer and texture, the
// scissor test and the clear colour are as they were. Costs eight tiny clears: for screen
// changes and the like, not for every frame.
void releaseDeletedGLObjects();

// For code that deletes megabytes while a screen goes on (a canvas letting go of its drawn
// texture): asks for releaseDeletedGLObjects() once the current frame step has drawn, since an
// idle screen may draw nothing for a long time. The director takes the request
// (takeDeletedGLObjectsRelease, which also forgets it) at the end of each step.
void releaseDeletedGLObjectsAfterStep();
bool takeDeletedGLObjectsRelease();

}  // namespace engine
