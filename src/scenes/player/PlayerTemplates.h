#pragma once
// The player rig, registered as the template "Player":
//   Player                     root at the feet (mission placement moves and turns it)
//     FPSPlayer                body, tag "Player", layer 11: Rigidbody, CapsuleCollider,
//                              SphereCollider, two AudioSources, FPSPlayer, InputControl,
//                              Ironsights, FPSRigidBodyWalker
//       LeanCollider           layer 20: trigger CapsuleCollider, LeanColliderDamage
//     FPSMain                  camera pivot: SmoothMouseLook, Footsteps, AudioSource
//       MainCamera             tag "MainCamera": Camera, AudioListener, CameraControl
//         WeaponPivot          WeaponPivot
//           Weapons            PlayerWeapons, WeaponEffects (mark pictures: MarkPictures)
//             Unarmed          WeaponBehavior (slot 0, the empty hands)
//   PlayerHUD                  its own canvas: HealthText, HealthText2, PainFade, Crosshair,
//                              Hitmarker, DamageIndicator (IndicatorDamage; its ArrowTurn
//                              child turns and shows the arrow), HungerText(2),
//                              ThirstText(2), LevelLoadFade
// Also registers the player's console commands.
void RegisterPlayerTemplates();
