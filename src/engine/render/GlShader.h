#pragma once
// One linked GLSL ES 3.00 program with its uniform locations looked up once by name.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // False (and a log line with the compiler's message) when it does not build.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    // Keeps the sources and builds nothing yet: Ready() compiles and links the program the first
    // time it is asked. Each linked program holds about 0.9 MB of the driver's memory, so a
    // program a view never draws with is never built.
    void Define(const char* name, std::string vertexSource, std::string fragmentSource);
    // True when the program can be used: builds a defined one the first time (a program that
    // does not build is logged once and never tried again).
    bool Ready();
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }

    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::mat4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
    }

  private:
    GLuint program_ = 0;
    std::string name_;
    std::string vertexSource_, fragmentSource_;  // until Ready() builds them
    bool tried_ = false;                         // Ready() has built, or failed to
    std::unordered_map<std::string, GLint> locations_;
};
