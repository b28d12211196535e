/*
 * Turns a vertex and a fragment source into one linked GL program and answers uniform lookups on
 * it. Build does the work at once, while Define stores the sources and Ready calls Build on first
 * use. Either way the program cache is asked first, and compiling happens only when it refuses.
 * program_ stays 0 until a build succeeds, and the destructor frees it, so a GL context must be
 * current at both ends.
 */
#include "engine/render/GlShader.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlProgramCache.h"

namespace {
GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zero byte keeps the log a terminated string even when the driver reports a
        // length of 0.
        std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("shader {} ({}): does not compile: {}", name,
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    name_ = name;
    GLuint p = glCreateProgram();
    if (GlProgramCache::Load(p, vertexSource, fragmentSource)) {
        program_ = p;
        return true;
    }
    glDeleteProgram(p);  // a refused binary may leave state behind: link a fresh one
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both; the one that
    // did compile is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    p = glCreateProgram();
    GlProgramCache::PrepareToSave(p);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached, the compiled stages are freed now: while attached, the driver keeps each one's
    // compiled form beside the linked program's own for as long as the program lives (about
    // 0.7 MB a program with the software rasteriser).
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("shader {}: does not link: {}", name, log.data());
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    GlProgramCache::Save(p, vertexSource, fragmentSource);
    return true;
}

void GlShader::Define(const char* name, std::string vertexSource, std::string fragmentSource) {
    name_ = name;
    vertexSource_ = std::move(vertexSource);
    fragmentSource_ = std::move(fragmentSource);
}

bool GlShader::Ready() {
    if (program_) return true;
    if (tried_) return false;
    // Set before building, so a failure also counts as the one attempt and later calls return
    // false at once.
    tried_ = true;
    // Build assigns its name argument to name_, so it gets a copy, not a pointer into name_
    // itself.
    const std::string name = name_;
    const bool built = Build(name.c_str(), vertexSource_.c_str(), fragmentSource_.c_str());
    vertexSource_ = {};
    fragmentSource_ = {};
    return built;
}

// Needs a built program: a lookup made earlier would store -1 and keep it. A name the program
// lacks is stored as -1 too, which glUniform calls ignore.
GLint GlShader::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}
