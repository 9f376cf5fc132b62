/*
 * Looks shaders up by name and turns their sources into linked GL programs on demand, one for each
 * combination of enabled keywords. The first lookup or registration fills the table with the
 * built-ins. GetProgram picks the keywords the shader lists, puts the sources together and caches
 * the program or its failure, and Program::Location caches uniform locations inside that program.
 * Creating or registering a shader makes no GL call, so both work before a context exists. Cached
 * programs belong to one context generation and are dropped when it changes.
 */
#include "engine/gfx/Shader.h"

#include "engine/gfx/GL.h"
#include "engine/gfx/Texture.h"

namespace engine {

namespace {

// Vertex stage of every built-in. It has no #version line because GetProgram puts one in front,
// followed by the keyword defines. v_world passes the position after mw_Model but before
// projection, so a pattern can be tiled in world units.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 mw_MVP;
uniform mat4 mw_Model;
uniform vec4 mw_Tint;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_world;
void main() {
    v_uv = a_uv;
    v_color = a_color * mw_Tint;
    v_world = (mw_Model * vec4(a_position, 1.0)).xy;
    gl_Position = mw_MVP * vec4(a_position, 1.0);
}
)";

// GetProgram puts this before each fragment source, so a fragment body must not declare these
// names again. GLSL ES fragment shaders have no default float precision, so the precision line has
// to come before the first float.
const char* kFragHeader = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
out vec4 o_color;
)";

const char* kSpriteFrag = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { o_color = texture(_MainTex, v_uv) * _Color * v_color; }
)";

// Without HAS_MASK the texture is not sampled and the mesh alone gives the shape. With it only the
// texture's alpha counts: mask alpha 0.5 on colour alpha 0.8 gives 0.4.
const char* kBrushFrag = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec4 c = _Color * v_color;
#ifdef HAS_MASK
    c.a *= texture(_MainTex, v_uv).a;
#endif
    o_color = c;
}
)";

// Where the canvas holds the mask colour, show the brush texture, tiled in world space.
const char* kCanvasFrag = R"(
uniform sampler2D _MainTex;
uniform sampler2D _BrushTex;
uniform vec4 _BrushTex_ST;
uniform vec4 _MaskColor;
uniform float _MaskThreshold;
uniform vec4 _Color;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    vec3 d = abs(c.rgb - _MaskColor.rgb);
    float isMask = step(max(d.r, max(d.g, d.b)), _MaskThreshold);
    vec4 b = texture(_BrushTex, fract(v_world * _BrushTex_ST.xy + _BrushTex_ST.zw));
    o_color = mix(c, vec4(b.rgb, c.a), isMask) * _Color * v_color;
}
)";

// The weights add up to 1, so white stays white. Pure red has g = 0.299: at _GreyScaleValue 1 it
// becomes (0.299, 0.299, 0.299), at 0.5 about (0.65, 0.15, 0.15).
const char* kGreyFrag = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _GreyScaleValue;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_color = vec4(mix(c.rgb, vec3(g), clamp(_GreyScaleValue, 0.0, 1.0)), c.a);
}
)";

// For UVs running 0..1, _Texture_ST = (0.25, 0.5, 0.5, 0) shows u 0.5..0.75 and v 0..0.5, one cell
// of a 4 x 2 sheet.
const char* kFlipbookFrag = R"(
uniform sampler2D _MainTex;
uniform vec4 _Texture_ST;
uniform vec4 _Color;
void main() { o_color = texture(_MainTex, v_uv * _Texture_ST.xy + _Texture_ST.zw) * _Color * v_color; }
)";

// The sprite's colour multiplied by the pattern, _MixValue of the way (0 = plain sprite).
const char* kMixFrag = R"(
uniform sampler2D _MainTex;
uniform sampler2D _MixTex;
uniform vec4 _MixTex_ST;
uniform float _MixValue;
uniform vec4 _Color;
void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    vec3 m = texture(_MixTex, v_uv * _MixTex_ST.xy + _MixTex_ST.zw).rgb;
    o_color = vec4(base.rgb * mix(vec3(1.0), m, clamp(_MixValue, 0.0, 1.0)), base.a);
}
)";

const char* kBlitFrag = R"(
uniform sampler2D _MainTex;
void main() { o_color = texture(_MainTex, v_uv); }
)";

using T = ShaderPropertyType;
const Vector4 kWhite{1, 1, 1, 1};
// Scale 1 and offset 0, which leaves the UVs unchanged.
const Vector4 kST{1, 1, 0, 0};

// The table is a local static built on the first call, so it is ready whenever Find or Register
// runs. std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> m;
        auto add = [&m](const char* name, const char* fs, std::vector<ShaderProperty> props,
                        std::vector<std::string> kw = {}) {
            m[name] = std::make_shared<Shader>(name, kVertex, fs, std::move(props), std::move(kw));
        };
        add(ShaderNames::Sprite, kSpriteFrag, {{"_MainTex", T::Texture, kWhite}, {"_Color", T::Color, kWhite}});
        add(ShaderNames::Brush, kBrushFrag, {{"_MainTex", T::Texture, kWhite}, {"_Color", T::Color, kWhite}},
            {"HAS_MASK"});
        // With these defaults a canvas pixel (0.1, 0.9, 0) differs from the mask by at most 0.1
        // per channel and shows the brush texture; (0.3, 1, 0) differs by 0.3, above the threshold
        // 0.2, and keeps its own colour.
        add(ShaderNames::CanvasDisplay, kCanvasFrag,
            {{"_MainTex", T::Texture, kWhite},
             {"_BrushTex", T::Texture, kWhite},
             {"_BrushTex_ST", T::Vector, kST},
             {"_MaskColor", T::Color, {0, 1, 0, 1}},
             {"_MaskThreshold", T::Float, {0.2f, 0, 0, 0}},
             {"_Color", T::Color, kWhite}});
        add(ShaderNames::GreyScale, kGreyFrag,
            {{"_MainTex", T::Texture, kWhite}, {"_Color", T::Color, kWhite}, {"_GreyScaleValue", T::Float, {}}});
        add(ShaderNames::Flipbook, kFlipbookFrag,
            {{"_MainTex", T::Texture, kWhite}, {"_Texture_ST", T::Vector, kST}, {"_Color", T::Color, kWhite}});
        // _MixValue starts at 1, the full pattern. At 0.5 a pattern channel of 0.5 scales the
        // sprite's channel by 0.75.
        add(ShaderNames::MixTexture, kMixFrag,
            {{"_MainTex", T::Texture, kWhite},
             {"_MixTex", T::Texture, kWhite},
             {"_MixTex_ST", T::Vector, kST},
             {"_MixValue", T::Float, {1, 0, 0, 0}},
             {"_Color", T::Color, kWhite}});
        add(ShaderNames::Blit, kBlitFrag, {{"_MainTex", T::Texture, kWhite}});
        return m;
    }();
    return shaders;
}

// Returns 0 after logging when compilation fails; the failed shader object is deleted here, so the
// caller has nothing to free.
GLuint Compile(GLenum stage, const std::string& src, const std::string& name) {
    GLuint s = glCreateShader(stage);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        gl::LogError("shader " + name + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<ShaderProperty> properties, std::vector<std::string> keywords)
    : name_(std::move(name)),
      vs_(std::move(vertexSource)),
      fs_(std::move(fragmentSource)),
      properties_(std::move(properties)),
      keywords_(std::move(keywords)) {}

Shader::~Shader() {
    // GL names are plain numbers that a later context may give to other objects, so they are
    // deleted only in the generation that made them.
    if (gen_ == gfx_detail::ContextGeneration() && gfx_detail::HaveContext())
        for (auto& [key, prog] : programs_) glDeleteProgram(prog.id);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    if (it == reg.end()) {
        gl::LogError("unknown shader \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    // A shader of the same name is replaced in the table, while holders of the old pointer keep
    // the old shader. The move is only a cast until the assignment runs, so Name() still reads a
    // full pointer.
    if (shader) Registry()[shader->Name()] = std::move(shader);
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

int Shader::Program::Location(const std::string& uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    // A missing uniform gives -1, which is cached too, so it is asked for only once; glUniform
    // calls ignore location -1.
    const int loc = glGetUniformLocation(id, uniform.c_str());
    locations.emplace(uniform, loc);
    return loc;
}

// The pointer refers to a map node, so programs added later do not move it, but a change of
// context generation destroys it. Fetch it again for use rather than storing it.
Shader::Program* Shader::GetProgram(const std::set<std::string>& materialKeywords) {
    if (!gfx_detail::HaveContext()) return nullptr;
    if (gen_ != gfx_detail::ContextGeneration()) {  // names from an earlier context are gone
        programs_.clear();
        failed_.clear();
        gen_ = gfx_detail::ContextGeneration();
    }
    // Walking keywords_ rather than the material's set gives equal subsets equal keys and ignores
    // keywords the shader does not list. A material with HAS_MASK and another keyword gets the key
    // "HAS_MASK;" from the brush shader; with none enabled the key is empty.
    std::string key, defines;
    for (const auto& k : keywords_)
        if (materialKeywords.count(k)) {
            key += k + ";";
            defines += "#define " + k + " 1\n";
        }
    auto it = programs_.find(key);
    if (it != programs_.end()) return &it->second;
    // A failed variant is remembered, so a broken shader is compiled and logged once per context
    // instead of at each request.
    if (failed_.count(key)) return nullptr;

    // GLSL ES wants #version at the very start, so the defines follow it and come before the code
    // that tests them.
    const std::string head = "#version 300 es\n" + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vs_, name_);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + kFragHeader + fs_, name_);
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(prog, sizeof log, nullptr, log);
            gl::LogError("shader " + name_ + " does not link: " + log);
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // Shaders still attached to a linked program are only marked for deletion here; GL frees them
    // together with the program.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) {
        failed_.insert(key);
        return nullptr;
    }
    // The entry is made only after a successful link, so programs_ never holds an id of 0.
    Program& p = programs_[key];
    p.id = prog;
    return &p;
}

}  // namespace engine
