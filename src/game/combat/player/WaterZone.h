#pragma once
// A water volume (a trigger). While the player's body is inside it sets the walker's water
// state: in the water; swimming once the surface is above the chest; under water (holding
// breath) once it is above the camera. The surface is the top of this object's trigger.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class FPSRigidBodyWalker;

class WaterZone : public Component {
  public:
    float swimHeight = 0.1f;   // m: the surface this far above the body centre means swimming
    AudioClipPtr splashSound;  // played once when the body enters

    float surfaceHeight() const;  // world height of the water surface, metres

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void Apply(FPSRigidBodyWalker& walker);
};
