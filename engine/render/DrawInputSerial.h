#pragma once

namespace engine {

// Counts changes to what a draw reads besides its own arguments: the texels and filtering of
// textures (uploads, reloads, drawing into a render target, clearing it) and the uniforms that
// programs keep (all but the projection, which the renderer passes with each batch). Two
// draws with equal arguments at an equal count put equal pixels on the screen; the director's
// fingerprint of a frame relies on that. Every change must count, so callers err towards it.
unsigned long drawInputSerial();
void noteDrawInputChanged();

}  // namespace engine
