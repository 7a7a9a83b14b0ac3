#pragma once
#include "engine/core/component.h"

namespace engine {

/// Marks the ears of the scene (usually on the main camera): spatial sources are attenuated by
/// their distance to the first active, enabled listener.
class AudioListener : public Component {};

}  // namespace engine
