#pragma once
// Linked programs as the driver itself saved them (glGetProgramBinary), one file a program in
// the data folder's "glprograms". A program loaded from its file never goes through the GLSL
// compiler: the first compile of a run makes the driver build its library of built-in
// functions (about 6 MB of heap with Mesa, held as long as the context lives), and each compile
// and link takes about as much again while it runs.
//
// A file is found by a hash of the program's two sources and of the driver's vendor, renderer
// and version strings, so an edited shader or another driver never finds an old file. A file
// the driver refuses (it checks its own build in the binary) is compiled again and replaced; a
// damaged one (size, header or checksum) is logged with the reason, compiled again and replaced.
#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

class GlProgramCache {
  public:
    // Links `program` from its saved binary. False (program not linked) when there is none, the
    // file is damaged or the driver refuses it: compile the sources as usual then.
    static bool Load(GLuint program, std::string_view vertexSource,
                     std::string_view fragmentSource);
    // Asks the driver to keep the binary of a program about to be linked from source.
    static void PrepareToSave(GLuint program);
    // Saves the binary of a program just linked from these sources, for the next run. A folder
    // that cannot be written is logged once; nothing else changes.
    static void Save(GLuint program, std::string_view vertexSource,
                     std::string_view fragmentSource);

    // The file the program of these sources is saved in (with the current context's driver).
    static std::filesystem::path FileFor(std::string_view vertexSource,
                                         std::string_view fragmentSource);

    static constexpr uint32_t kMaxBinaryBytes = 4u << 20;  // Mesa's are 2-30 KB a program
};
