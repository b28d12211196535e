/*
 * Queues file paths and later writes them all from a single read of the back buffer. The console
 * command and other callers go through Capture, which only stores the path; WritePending then
 * empties the queue, reads the pixels once and passes them to Write for each path. The outcome of
 * each file is printed to the console.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

bool Screenshot::Capture(const std::string& path) {
    if (Renderer::Get().isNull()) {
        Log::Debug("screenshot {}: not available without a renderer", path);
        return false;
    }
    pending_.push_back(path);
    return true;
}

bool Screenshot::Write(const RgbaImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("screenshot {}: there is no picture to write", path);
        return false;
    }
    // Cleared so that an old error is not reported as the cause; if it is still 0 after a failure,
    // the encoder is named instead.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        Log::Error("screenshot {}: cannot write the file ({})", path,
                   errno ? std::strerror(errno) : "PNG encoder failed");
        return false;
    }
    return true;
}

void Screenshot::WritePending(Renderer& renderer) {
    if (pending_.empty()) return;
    std::vector<std::string> paths;
    // The queue is emptied before the read, so a path that fails is reported once and not tried
    // again on a later frame.
    paths.swap(pending_);
    RgbaImage image;
    const bool read = renderer.ReadPixels(image);
    for (const std::string& path : paths) {
        if (read && Write(image, path)) {
            Log::Debug("screenshot saved to {}", path);
            Console::Get().Print("screenshot " + path);
        } else {
            Console::Get().Print("screenshot " + path + ": not written");
        }
    }
}

void Screenshot::RegisterCommand() {
    Console::Get().Register("screenshot", "screenshot FILE",
                            "saves the next drawn frame as a PNG file",
                            [](const Console::Args& args) {
                                Console& c = Console::Get();
                                if (!Console::Count(args, 1)) return c.Usage("screenshot");
                                if (!Capture(args[0])) c.Print("not available");
                            });
}
