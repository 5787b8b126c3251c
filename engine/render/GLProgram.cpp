/*
 * Compiles and links GLSL programs, and caches their uniform values so that unchanged ones are not
 * sent again. Sources, attribute bindings and values are kept on the CPU side, which lets reload()
 * rebuild the program in a new context. The order is fixed: compile, bind attributes, link, then
 * resolve uniforms, because bindings take effect at link time and locations exist only after it.
 * Each setter goes through updateStoredValue(), flushes the QuadRenderer, and then sends the value
 * if the program is linked.
 */
#include "engine/render/GLProgram.h"

#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/DrawInputSerial.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLContext.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

namespace {

constexpr const char* kTag = "GLProgram";

// Returns the driver's message for a shader, or an empty string when there is none. GL's length
// counts the terminating null, so a length of 12 gives at most 11 characters; the resize cuts the
// string at the first null.
std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        log.resize(std::string_view(log.c_str()).size());
    }
    return log;
}

std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        glGetProgramInfoLog(program, length, nullptr, log.data());
        log.resize(std::string_view(log.c_str()).size());
    }
    return log;
}

}  // namespace

// The kind is compared too, so an int 0 and a float 0.0 are different values. Floats compare by
// ==, so a NaN never equals itself and is stored and sent again each time.
bool GLProgram::UniformValue::operator==(const UniformValue& o) const {
    return kind == o.kind && intValue == o.intValue && floats == o.floats;
}

GLProgram::~GLProgram() {
    deleteObjects();
}

// Runs the whole sequence for a program with the standard attributes. On failure release() drops
// the reference that came with new; on success autoreleased() takes it over, so a caller that
// keeps the program must retain it.
GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    if (!program->initWithByteArrays(vertexSource, fragmentSource)) {
        program->release();
        return nullptr;
    }
    program->bindAttribLocation(ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    return autoreleased(program);
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    // Starting over drops the old GL objects and all that was remembered for them, so values set
    // on an earlier program are not sent to this one.
    deleteObjects();
    m_attributes.clear();
    m_values.clear();
    m_uniformNames.clear();
    // A null source becomes an empty one, which compileShader() logs and refuses.
    m_vertexSource = vertexSource ? vertexSource : "";
    m_fragmentSource = fragmentSource ? fragmentSource : "";
    m_vertexShader = compileShader(GL_VERTEX_SHADER, m_vertexSource);
    m_fragmentShader = compileShader(GL_FRAGMENT_SHADER, m_fragmentSource);
    // Set before the failure check, because deleteObjects() deletes names only when the generation
    // matches. Otherwise a stage that did compile would be leaked when the other fails.
    m_generation = GLContext::generation();
    if (!m_vertexShader || !m_fragmentShader) {
        deleteObjects();
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return m_program != 0;
}

// Returns the shader's name, or 0 after logging the reason. A shader that fails to compile is
// deleted here, so callers have nothing to free for it.
GLuint GLProgram::compileShader(GLenum type, const std::string& source) {
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    if (source.empty()) {
        ENGINE_LOG_ERROR(kTag, "the %s shader source is empty", stage);
        return 0;
    }
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        ENGINE_LOG_ERROR(kTag, "the %s shader failed to compile: %s", stage,
                         shaderInfoLog(shader).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Keeps one entry per name: binding a known name again replaces its index. The entry is stored
// even without a program object, and reload() then applies it. GL uses a new binding only from the
// next link on.
void GLProgram::bindAttribLocation(const char* name, GLuint index) {
    if (!name) {
        return;
    }
    bool known = false;
    for (auto& attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = index;
            known = true;
        }
    }
    if (!known) {
        m_attributes.emplace_back(name, index);
    }
    if (m_program) {
        glBindAttribLocation(m_program, index, name);
    }
}

// Links the program, frees the shader objects and lists the active uniforms by location, so that
// updateStoredValue() can file values under names.
bool GLProgram::link() {
    if (!m_program) {
        ENGINE_LOG_ERROR(kTag, "link() on a program that did not compile");
        return false;
    }
    glLinkProgram(m_program);
    GLint status = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        ENGINE_LOG_ERROR(kTag, "the program failed to link: %s", programInfoLog(m_program).c_str());
        m_linked = false;
        return false;
    }
    m_linked = true;
    // Linked programs keep their code; the shader objects are no longer needed.
    glDetachShader(m_program, m_vertexShader);
    glDetachShader(m_program, m_fragmentShader);
    glDeleteShader(m_vertexShader);
    glDeleteShader(m_fragmentShader);
    m_vertexShader = 0;
    m_fragmentShader = 0;

    m_uniformNames.clear();
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // The reported maximum includes the terminating null. At least one character is kept, so the
    // buffer is not empty when there are no uniforms.
    std::string name(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, static_cast<GLuint>(i), maxLength, &length, &size, &type,
                           name.data());
        std::string uniform(name.data(), static_cast<size_t>(length));
        GLint location = glGetUniformLocation(m_program, uniform.c_str());
        // Built-in uniforms such as gl_DepthRange can be listed as active but have location -1,
        // and cannot be set.
        if (location >= 0) {
            m_uniformNames[location] = uniform;
        }
    }
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return true;
}

void GLProgram::updateUniforms() {
    if (!m_linked) {
        return;
    }
    m_mvpLocation = glGetUniformLocation(m_program, UNIFORM_NAME_MVP_MATRIX);
    m_samplerLocation = glGetUniformLocation(m_program, UNIFORM_NAME_SAMPLER);
    if (m_samplerLocation >= 0) {
        // Goes through the setter so that the 0 also enters m_values. On a reload the setter finds
        // it unchanged and sends nothing; the loop in reload() sends it instead.
        setUniformLocationWith1i(m_samplerLocation, 0);
    }
}

void GLProgram::use() {
    glUseProgram(m_program);
}

GLint GLProgram::getUniformLocation(const char* name) const {
    if (!m_linked || !name) {
        return -1;
    }
    // Asks the driver and not m_uniformNames, so an array element such as "u_x[1]" can be found
    // too.
    return glGetUniformLocation(m_program, name);
}

// Files the value under the uniform's name and returns false when it equals the stored one.
// Enumeration lists an array once, by its first element, so if a later element has location 7 its
// key is "#7". No GLSL name can start with '#', so the two sorts of key cannot clash.
bool GLProgram::updateStoredValue(GLint location, UniformValue value) {
    auto named = m_uniformNames.find(location);
    // Locations that enumeration did not name (array elements) are kept by number.
    std::string key =
        named != m_uniformNames.end() ? named->second : "#" + std::to_string(location);
    auto stored = m_values.find(key);
    if (stored != m_values.end() && stored->second == value) {
        return false;
    }
    m_values[key] = std::move(value);
    // The projection comes with every batch (the renderer's fingerprint holds it); any other
    // value may change what the program draws.
    if (location != m_mvpLocation) {
        noteDrawInputChanged();
    }
    return true;
}

// Sends to the program in use, so callers must call use() first. Each kind relies on its setter
// having stored enough floats: Float2 reads two, Float4 reads four.
void GLProgram::sendValue(GLint location, const UniformValue& value) {
    const std::vector<float>& f = value.floats;
    switch (value.kind) {
        case UniformKind::Int1:
            glUniform1i(location, value.intValue);
            break;
        case UniformKind::Float1:
            glUniform1f(location, f[0]);
            break;
        case UniformKind::Float2:
            glUniform2f(location, f[0], f[1]);
            break;
        case UniformKind::Float4:
            glUniform4f(location, f[0], f[1], f[2], f[3]);
            break;
        case UniformKind::Matrix4:
            // The matrix count is not stored but derived: 48 floats make 3 matrices.
            glUniformMatrix4fv(location, static_cast<GLsizei>(f.size() / 16), GL_FALSE, f.data());
            break;
    }
}

namespace {
// A changed value must not apply to quads queued before it: they are drawn first.
void flushPendingDraws() {
    QuadRenderer::getInstance().flush();
}
}  // namespace

// The other setters follow the same steps. A negative location or an unchanged value returns
// early, without a flush or any GL call.
void GLProgram::setUniformLocationWith1i(GLint location, GLint value) {
    UniformValue v{UniformKind::Int1, {}, value};
    if (location < 0 || !updateStoredValue(location, v)) {
        return;
    }
    // Must come before use(), since the flush can leave another program in use and glUniform
    // writes to the current one.
    flushPendingDraws();
    // While the program is not linked the value is only stored; a later successful reload() sends
    // it.
    if (m_linked) {
        use();
        sendValue(location, v);
    }
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat value) {
    UniformValue v{UniformKind::Float1, {value}, 0};
    if (location < 0 || !updateStoredValue(location, v)) {
        return;
    }
    flushPendingDraws();
    if (m_linked) {
        use();
        sendValue(location, v);
    }
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat v1, GLfloat v2) {
    UniformValue v{UniformKind::Float2, {v1, v2}, 0};
    if (location < 0 || !updateStoredValue(location, v)) {
        return;
    }
    flushPendingDraws();
    if (m_linked) {
        use();
        sendValue(location, v);
    }
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat v1, GLfloat v2, GLfloat v3,
                                         GLfloat v4) {
    UniformValue v{UniformKind::Float4, {v1, v2, v3, v4}, 0};
    if (location < 0 || !updateStoredValue(location, v)) {
        return;
    }
    flushPendingDraws();
    if (m_linked) {
        use();
        sendValue(location, v);
    }
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices,
                                                unsigned int count) {
    if (location < 0 || !matrices || count == 0) {
        return;
    }
    // Copies 16 floats per matrix, so the caller's array must hold 16 * count of them and may
    // change afterwards.
    UniformValue v{UniformKind::Matrix4, std::vector<float>(matrices, matrices + 16 * count), 0};
    if (!updateStoredValue(location, v)) {
        return;
    }
    flushPendingDraws();
    if (m_linked) {
        use();
        sendValue(location, v);
    }
}

void GLProgram::setUniformsForBuiltins(const Mat4& mvp) {
    // A program without the matrix uniform has m_mvpLocation -1, which the setter ignores.
    setUniformLocationWithMatrix4fv(m_mvpLocation, mvp.m, 1);
}

void GLProgram::deleteObjects() {
    // Names from an older context may now belong to someone else's objects: never delete them.
    if (m_generation == GLContext::generation()) {
        if (m_program) {
            glDeleteProgram(m_program);
        }
        if (m_vertexShader) {
            glDeleteShader(m_vertexShader);
        }
        if (m_fragmentShader) {
            glDeleteShader(m_fragmentShader);
        }
    }
    reset();
}

// Leaves m_uniformNames and m_values alone, so a value set between a context loss and reload() is
// still filed under its name.
void GLProgram::reset() {
    m_program = 0;
    m_vertexShader = 0;
    m_fragmentShader = 0;
    m_linked = false;
    m_mvpLocation = -1;
    m_samplerLocation = -1;
}

bool GLProgram::reload() {
    if (m_vertexSource.empty() || m_fragmentSource.empty()) {
        ENGINE_LOG_ERROR(kTag, "reload() on a program that was never initialised");
        return false;
    }
    // Runs while m_generation still has its old value: names from a lost context are only
    // forgotten, while those of the current context are deleted. The new generation is recorded
    // after that.
    deleteObjects();
    m_generation = GLContext::generation();
    m_vertexShader = compileShader(GL_VERTEX_SHADER, m_vertexSource);
    m_fragmentShader = compileShader(GL_FRAGMENT_SHADER, m_fragmentSource);
    if (!m_vertexShader || !m_fragmentShader) {
        deleteObjects();
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    // Bindings must be in place before link(). They go straight to GL because m_attributes already
    // holds them.
    for (const auto& [name, index] : m_attributes) {
        glBindAttribLocation(m_program, index, name.c_str());
    }
    if (!link()) {
        return false;
    }
    updateUniforms();
    // The new program object starts with every uniform at zero: send what the game had set.
    use();
    for (const auto& [name, value] : m_values) {
        // A key such as "#12" gives back location 12. A named value is looked up afresh, since the
        // new program may place it elsewhere; a location of -1 is skipped.
        GLint location = name[0] == '#' ? std::stoi(name.substr(1))
                                        : glGetUniformLocation(m_program, name.c_str());
        if (location >= 0) {
            sendValue(location, value);
        }
    }
    ENGINE_CHECK_GL_ERROR_DEBUG();
    return true;
}

// The attribute and uniform names must match the ATTRIBUTE_NAME and UNIFORM_NAME constants, or the
// bindings and lookups miss them. Where the vertex data has only x and y, GL fills in z = 0 and w
// = 1.
const char* GLProgram::positionTextureColorVertexSource() {
    return R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
}

// Multiplies the texel by the vertex colour: white leaves it unchanged, and (0.5, 0.5, 0.5, 0.5)
// halves all four channels, which fades a premultiplied texel evenly. GLSL ES has no default float
// precision in the fragment stage, so the precision line is required.
const char* GLProgram::positionTextureColorFragmentSource() {
    return R"(#version 100
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
}

// Has no texture coordinate. createWithByteArrays() still binds a_texCoord, which GL allows for a
// name the shader does not declare.
const char* GLProgram::positionColorVertexSource() {
    return R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";
}

// Writes the interpolated vertex colour as it is. Having no sampler, the program gets
// m_samplerLocation -1, and updateUniforms() sets no texture unit.
const char* GLProgram::positionColorFragmentSource() {
    return R"(#version 100
precision mediump float;
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";
}

}  // namespace engine
