/*
 * Builds a GLSL program from two sources and remembers its uniform locations. Build compiles both
 * stages, links them and sets id_ only on success, so a nonzero id_ means a usable program. Calls
 * need a current GL context.
 */
#include "platform/render/gpu/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace engine::gpu {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the ending zero. At least one zeroed char is kept, so an object
    // without a log gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    else glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLuint GlProgram::Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogErrorFormat("Shader '{0}' ({1} stage) failed to compile: {2}", name_,
                              stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::Build(std::string name, const char* vertexSource, const char* fragmentSource) {
    // Set before compiling, since Compile puts the name in its error message.
    name_ = std::move(name);
    // The old program and its cached locations go first, as locations belong to one linked
    // program. A failed rebuild therefore leaves the object invalid.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    uniforms_.clear();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, and goes away once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogErrorFormat("Shader '{0}' failed to link: {1}", name_, InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = id_ ? glGetUniformLocation(id_, name) : -1;
    // A missing name is cached as -1 too, avoiding repeated driver lookups; OpenGL ignores uniform
    // writes to location -1.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine::gpu
