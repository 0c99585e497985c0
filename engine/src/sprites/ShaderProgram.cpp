// Shader programs.
#include "engine/sprites/ShaderProgram.h"

#include "engine/base/Log.h"

namespace engine {

// Holds a pair of shader sources with named attribute indices, and computes a fragment's colour on
// the CPU in shade. The program must be linked before updateUniforms counts an update. Creation
// returns null if either source is empty.
ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        log("ShaderProgram: a shader source is empty");
        return nullptr;
    }
    auto* p = new ShaderProgram();
    p->m_vertexSource = vertexSource;
    p->m_fragmentSource = fragmentSource;
    return finishCreate(p, true);
}

const std::string& ShaderProgram::standardVertexSource() {
    static const std::string source =
        "attribute vec4 a_position;\n"
        "attribute vec4 a_color;\n"
        "attribute vec2 a_texCoord;\n"
        "uniform mat4 u_projection;\n"
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "void main() {\n"
        "    v_color = a_color;\n"
        "    v_texCoord = a_texCoord;\n"
        "    gl_Position = u_projection * a_position;\n"
        "}\n";
    return source;
}

// Binding a name again replaces its index; an empty name is ignored.
void ShaderProgram::bindAttribute(const std::string& name, int index) {
    if (!name.empty()) m_attributes[name] = index;
}

// Gives -1 for a name that was not bound.
int ShaderProgram::attributeIndex(const std::string& name) const {
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? -1 : it->second;
}

bool ShaderProgram::link() {
    m_linked = true;
    return true;
}

void ShaderProgram::updateUniforms() {
    if (!m_linked) {
        log("ShaderProgram: uniforms updated before the program was linked");
        return;
    }
    ++m_uniformUpdates;
}

namespace {
// Multiplies two channels as fractions of 255, and adding 127 rounds to nearest: 100 and 150 give
// 15127 / 255 = 59, where plain division would give 58.
uint8_t modulate(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
}  // namespace

// A fragment function, when set, replaces the default of vertex colour times texel.
Color4 ShaderProgram::shade(const Color4& vertexColor, const Color4& texel) const {
    if (m_fragment) return m_fragment(vertexColor, texel);
    return Color4(modulate(vertexColor.r, texel.r), modulate(vertexColor.g, texel.g),
                  modulate(vertexColor.b, texel.b), modulate(vertexColor.a, texel.a));
}

}  // namespace engine
