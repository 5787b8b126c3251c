#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"

namespace engine {

// A GLSL ES 1.00 shader program. Usage: initWithByteArrays, bindAttribLocation for each
// attribute, link, updateUniforms. Failures are logged with the driver's info log and reported
// as false; a failed program has getProgram() == 0 and draws nothing.
//
// Uniform setters remember the last value per location and skip unchanged values. A changed
// value first flushes the QuadRenderer's pending batch (which was meant to be drawn with the old
// value), then puts this program in use and sends the value. After a context loss, reload()
// rebuilds the program and re-sends every value set through the setters.
class GLProgram : public Ref {
public:
    enum : GLuint {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2,
    };
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    // Sampler of the standard textured program; set to texture unit 0 by updateUniforms().
    static constexpr const char* UNIFORM_NAME_SAMPLER = "u_texture";

    // Keys of the engine's standard programs in GLProgramCache.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";

    GLProgram() = default;
    ~GLProgram() override;

    // A linked program from the two sources with the three standard attributes bound and the
    // built-in uniforms resolved, autoreleased; nullptr (and the driver's log) on failure.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);

    // Compiles both stages and creates the program object (not yet linked). Keeps the sources
    // for reload().
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    // Before link(). Remembered, so reload() binds the same attributes.
    void bindAttribLocation(const char* name, GLuint index);
    bool link();
    // Resolves the built-in uniforms (u_MVPMatrix, and u_texture which is set to unit 0).
    void updateUniforms();
    void use();

    GLuint getProgram() const { return m_program; }
    // The GLContext::generation() its GL objects were made in.
    unsigned int getContextGeneration() const { return m_generation; }
    // -1 when the program has no active uniform of that name.
    GLint getUniformLocation(const char* name) const;
    GLint getMVPMatrixLocation() const { return m_mvpLocation; }

    // A location of -1 is ignored, as GL does.
    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith1f(GLint location, GLfloat value);
    void setUniformLocationWith2f(GLint location, GLfloat v1, GLfloat v2);
    void setUniformLocationWith4f(GLint location, GLfloat v1, GLfloat v2, GLfloat v3, GLfloat v4);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices,
                                         unsigned int count);
    void setUniformsForBuiltins(const Mat4& mvp);

    // Forgets the GL objects without deleting them (they died with a lost context). Sources,
    // attribute bindings and uniform values are kept for reload().
    void reset();
    // Rebuilds the program from the kept sources in the current context: compiles, binds the
    // same attributes, links, resolves uniforms and re-sends the remembered uniform values.
    bool reload();

    // The engine's standard programs: position + texture coordinate + colour, and position +
    // colour. GLSL ES 1.00 with a default precision in the fragment stage.
    static const char* positionTextureColorVertexSource();
    static const char* positionTextureColorFragmentSource();
    static const char* positionColorVertexSource();
    static const char* positionColorFragmentSource();

private:
    enum class UniformKind { Int1, Float1, Float2, Float4, Matrix4 };
    struct UniformValue {
        UniformKind kind;
        std::vector<float> floats;  // ints are kept as their exact float value
        GLint intValue = 0;
        bool operator==(const UniformValue& o) const;
    };

    GLuint compileShader(GLenum type, const std::string& source);
    bool build();
    void deleteObjects();
    // Stores the value and reports whether GL has to be told.
    bool updateStoredValue(GLint location, UniformValue value);
    void sendValue(GLint location, const UniformValue& value);

    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::vector<std::pair<std::string, GLuint>> m_attributes;
    bool m_linked = false;
    GLuint m_program = 0;
    GLuint m_vertexShader = 0;
    GLuint m_fragmentShader = 0;
    unsigned int m_generation = 0;
    GLint m_mvpLocation = -1;
    GLint m_samplerLocation = -1;
    // Uniform names by location (resolved after linking), so values survive a reload even if
    // the driver moves locations.
    std::map<GLint, std::string> m_uniformNames;
    std::map<std::string, UniformValue> m_values;
};

}  // namespace engine
