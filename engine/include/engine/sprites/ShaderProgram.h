// A shader program: keeps its source texts, attribute bindings and link state, and an optional
// software fragment function so that tests can see what it does to a pixel.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace engine {

class ShaderProgram : public Object {
public:
    // (vertex colour, texel) -> colour.
    using SoftwareFragment = std::function<Color4(const Color4& vertexColor, const Color4& texel)>;

    // The standard attributes of the position-texture-colour vertex shader.
    static constexpr const char* kAttributePosition = "a_position";
    static constexpr const char* kAttributeColor = "a_color";
    static constexpr const char* kAttributeTexCoord = "a_texCoord";
    static constexpr int kVertexAttribPosition = 0;
    static constexpr int kVertexAttribColor = 1;
    static constexpr int kVertexAttribTexCoords = 2;

    // Null (and a log line) when either text is empty.
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);
    // The position-texture-colour vertex shader.
    static const std::string& standardVertexSource();

    // A later binding of the same name replaces the index.
    void bindAttribute(const std::string& name, int index);
    // -1 when the name is not bound.
    int attributeIndex(const std::string& name) const;
    const std::map<std::string, int>& attributes() const { return m_attributes; }
    bool link();
    bool isLinked() const { return m_linked; }
    // Only a linked program takes its uniforms; counted so tests see the call.
    void updateUniforms();
    int uniformUpdates() const { return m_uniformUpdates; }

    const std::string& getVertexSource() const { return m_vertexSource; }
    const std::string& getFragmentSource() const { return m_fragmentSource; }
    // A name for draw items; empty unless set.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    void setSoftwareFragment(SoftwareFragment fragment) { m_fragment = std::move(fragment); }
    bool hasSoftwareFragment() const { return static_cast<bool>(m_fragment); }
    // The software fragment's colour; without one, the texel modulated by the vertex colour.
    Color4 shade(const Color4& vertexColor, const Color4& texel) const;

private:
    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::string m_name;
    std::map<std::string, int> m_attributes;
    bool m_linked = false;
    int m_uniformUpdates = 0;
    SoftwareFragment m_fragment;
};

}  // namespace engine
