#pragma once
// Which player, if any, a collider entering a volume belongs to. Only the body's capsule
// counts, so a volume reacts once although the player carries several colliders.
class Collider;
class FPSPlayer;
class FPSRigidBodyWalker;

namespace PlayerContact {
FPSRigidBodyWalker* Walker(Collider& other);
FPSPlayer* Player(Collider& other);
}  // namespace PlayerContact
