// typed_keys.h -- the keys typed during play: Escape and the pause keys, taken from the key buffer.
#pragma once

namespace vexmoor {

// What the key buffer held since the last look. The world reads held keys from the key array; these two
// are acted on once per press, and a press too short for the array is still in the buffer.
struct TypedKeys {
    bool escape = false;  // abandon the game
    bool pause = false;   // P or Pause
};
// Empties the key buffer into typed (other keys are dropped: play reads them from the key array).
void read_typed_keys(TypedKeys* typed);

}  // namespace vexmoor
