#pragma once
// A picture of a gun model for the store's selector buttons and detail panel, drawn on the CPU
// from the model's own mesh: seen from the side (looking along +Z, barrel to the right), lit
// by a fixed light, on a transparent background. Works with or without a GPU, so headless runs
// and the window show the same pictures.
#include <memory>

class Mesh;
class Sprite;
class Texture;

class GunPicture {
  public:
    // width × height pixels; the model is fitted inside with a small margin.
    static std::shared_ptr<Texture> Render(const Mesh& mesh, int width, int height);
    static std::shared_ptr<Sprite> RenderSprite(const Mesh& mesh, int width, int height);
};
