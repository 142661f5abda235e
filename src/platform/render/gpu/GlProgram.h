#pragma once
// A linked GLSL program with its uniform locations looked up by name. A
// compile or link error is logged with the program's name and the driver's
// message, and leaves the program invalid (drawing with it is skipped).

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine::gpu {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(std::string name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    const std::string& name() const { return name_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);

private:
    GLuint Compile(GLenum stage, const char* source);
    std::string name_;
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gpu
