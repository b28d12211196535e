#pragma once
// What the last frame cost, for the developer overlay and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;               // mesh instances drawn (after culling)
    int particles = 0;               // particles drawn
    int shadowCasters = 0;           // instances drawn into the shadow map
    float cpuMilliseconds = 0.0f;    // wall time spent in RenderFrame
    float frameMilliseconds = 0.0f;  // time between the last two presented frames
};
