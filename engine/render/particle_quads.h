// The quads of a particle system: the corners and colour of a block of particles worked out
// at once in loops the compiler vectorises, then the quads that show written whole.
#pragma once

#include "engine/geometry.h"
#include "engine/render/affine.h"
#include "engine/render/quad_batch.h"

namespace engine {

class ParticleSystem;

// Appends to the batch, under `key`, a quad for each living particle of the system: a square
// of its size turned clockwise by its rotation around its centre, scaled with the system, in
// the space `parent` maps (the system's parent's). With a frame, quads that cover none of
// its pixels are left out.
void add_particle_quads(const ParticleSystem& system, const Affine& parent, const BatchKey& key,
                        const Size* frame, QuadBatch& batch);

}  // namespace engine
