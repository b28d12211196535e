#pragma once
// Progress of work that completes between frames (a scene load, a download).
#include <functional>
#include <memory>

class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
        if (completed) completed();
    }
    std::function<void()> completed;  // called once, on the game thread, when done

  private:
    bool done_ = false;
    float progress_ = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;
