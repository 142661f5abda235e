/*
 * Builds an OpenGL context through EGL in a fixed order: display, initialisation, API, config,
 * context, optional surface, then making it current. Each handle is stored in the object as soon
 * as it exists, so an early return lets the destructor release just what was made. Each failing
 * step leaves its own reason in the error string.
 */
#include "platform/window/EglOffscreen.h"

#include <cstdlib>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine::window {

namespace {

// Passing EGL_NO_DISPLAY to the extension queries asks about the client library itself, which is
// possible before any display exists.
EGLDisplay OpenDisplay() {
    // The surfaceless platform needs no display server; the default display is the fallback.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
        epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::Create(int width, int height, bool software, std::string& error) {
    if (software) {
        // Mesa's switch for its software rasteriser (llvmpipe); it must be set before EGL starts.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    std::unique_ptr<EglOffscreen> out(new EglOffscreen());
    out->width_ = width;
    out->height_ = height;
    // Without any EGL client library, epoxy would abort on the first call.
    if (!epoxy_has_egl()) {
        error = "no EGL library on this machine (install libegl1 and libgl1-mesa-dri)";
        return nullptr;
    }
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display could be opened";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "EGL could not be initialised (no usable GPU driver; install libgl1-mesa-dri)";
        return nullptr;
    }
    // Stored only once initialisation has succeeded; the destructor takes a null display to mean
    // that there is nothing to release.
    out->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return nullptr;
    }
    const EGLint configAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A failed call is treated like zero matches, so the code below only has to test count.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count)) count = 0;
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const bool noConfig = epoxy_has_egl_extension(display, "EGL_KHR_no_config_context");
    // With no matching config, the context is made without one where the driver allows that;
    // otherwise the null config is passed and any failure is caught just below.
    EGLContext context = eglCreateContext(display, count > 0 ? config : (noConfig ? EGL_NO_CONFIG_KHR : nullptr),
                                          EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context could be made through EGL";
        return nullptr;
    }
    out->context_ = context;
    EGLSurface surface = EGL_NO_SURFACE;
    // Only a driver that cannot make a context current without a surface gets a pbuffer. Its size
    // is unrelated to width_ and height_, which are just the numbers that DrawableSize reports. If
    // making the pbuffer fails, the surface stays EGL_NO_SURFACE and MakeCurrent below reports the
    // problem.
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context") && count > 0) {
        const EGLint pbufferAttrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttrs);
    }
    out->surface_ = surface;
    if (!out->MakeCurrent()) {
        error = "the EGL context could not be made current";
        return nullptr;
    }
    // glGetString needs a current context, so this has to follow MakeCurrent. A null answer shows
    // up as "?".
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    out->description_ = std::string("offscreen EGL: ") + (renderer ? renderer : "?") + ", " + (version ? version : "?");
    return out;
}

EglOffscreen::~EglOffscreen() {
    if (display_) {
        // The context is released first because EGL puts off destroying a context or surface for
        // as long as it is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
        // The display stays initialised: it is one per process, shared by every
        // client's context, and terminating it would unload the driver under the others.
        eglReleaseThread();
    }
}

bool EglOffscreen::MakeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

}  // namespace engine::window
