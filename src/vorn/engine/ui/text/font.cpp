/*
 * Finds font files, opens them with FreeType and HarfBuzz, and serves glyphs, advances and kerning
 * measured in ems. `Find` keeps one font per weight in a service of the world. `GlyphOf` flattens
 * an outline into polygons for the sprite atlas to draw, and `Kerning` shapes two characters and
 * compares advances. Both remember their results, since drawing and shaping are far costlier than
 * a lookup.
 */
#include "vorn/engine/ui/text/font.h"

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include <fmt/core.h>
#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include "vorn/engine/core/core.h"
#include "vorn/engine/core/data/c_handle.h"
#include "vorn/engine/ui/sprites/sprite_atlas.h"

namespace Vorn::Engine {
namespace {

namespace fs = std::filesystem;

constexpr float TexelsPerEm = 48;
constexpr std::size_t MaxRememberedPairs = 1 << 16;

/// Turns a glyph's curves into polygons.
class Flattener {
public:
    static std::vector<Figure::Path> Run(FT_Outline& outline, float scale) {
        Flattener flattener(scale);
        // FreeType calls one function for each move, line, quadratic and cubic curve, which differ
        // only in their number of control points. The remaining fields are zero, so coordinates
        // arrive unshifted.
        const FT_Outline_Funcs steps{Move, Add<>, Add<const FT_Vector*>, Add<const FT_Vector*, const FT_Vector*>};
        FT_Outline_Decompose(&outline, &steps, &flattener);
        return std::move(flattener.contours);
    }

private:
    explicit Flattener(float scale) : scale(scale) {}

    static int Move(const FT_Vector* to, void* self) {
        auto& flattener = *static_cast<Flattener*>(self);
        // Every contour opens with a move, so `Add` can count on a last contour that holds a
        // point.
        flattener.contours.push_back({flattener.Point(to)});
        return 0;
    }

    /// A Bézier curve of any degree, from the end of the contour so far.
    template <class... Controls>
    static int Add(Controls... controls, const FT_Vector* to, void* self) {
        // A straight line needs only its end point; a curve is cut into eight pieces.
        constexpr int Steps = sizeof...(Controls) == 0 ? 1 : 8;
        auto& flattener = *static_cast<Flattener*>(self);
        Figure::Path& contour = flattener.contours.back();
        const std::array hull{contour.back(), flattener.Point(controls)..., flattener.Point(to)};
        // Starts at 1 because the contour already ends with the curve's first point.
        for (int step = 1; step <= Steps; ++step) {
            auto points = hull;
            // De Casteljau's scheme blends neighbours until one point is left. For heights 0, 4, 0
            // at step 4 of 8, the first round gives 2, 2 and the second 2.
            for (std::size_t count = points.size() - 1; count > 0; --count) {
                for (std::size_t i = 0; i < count; ++i) {
                    points[i] = Lerp(points[i], points[i + 1], static_cast<float>(step) / Steps);
                }
            }
            contour.push_back(points.front());
        }
        return 0;
    }

    Vector2 Point(const FT_Vector* point) const { return Vector2(point->x, point->y) * scale; }

    float scale;
    std::vector<Figure::Path> contours;
};

// The order of the folders decides which of several matching files is taken.
std::optional<fs::path> SearchFontFolders(std::string_view stem) {
    std::vector<fs::path> folders{VORN_FONT_FOLDER, "/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) folders.push_back(fs::path(home) / ".local/share/fonts");

    for (const fs::path& folder : folders) {
        // With an error code in place of exceptions, a folder that is missing or fails midway is
        // left, and the search goes on with the next.
        std::error_code error;
        fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && entry != end(entry); entry.increment(error)) {
            const fs::path& file = entry->path();
            if (file.stem() == stem && (file.extension() == ".otf" || file.extension() == ".ttf")) return file;
        }
    }
    return std::nullopt;
}

fs::path FontFile(FontWeight weight) {
    const auto choices = weight == FontWeight::Regular ? std::array{"Inter-Regular", "DejaVuSans"}
                                                       : std::array{"Inter-SemiBold", "DejaVuSans-Bold"};
    // The first choice is looked for in all folders before the second gets a turn.
    for (const char* stem : choices) {
        if (auto file = SearchFontFolders(stem)) return *file;
    }
    throw std::runtime_error(fmt::format("The font {} is not installed, so its text cannot be shown.", choices[0]));
}

struct Fonts final : Service {
    std::map<FontWeight, std::unique_ptr<Font>> loaded;
};

}  // namespace

// Members are destroyed in reverse order, so the face is released before the library it came from.
struct Font::State {
    Glyph Draw(FT_UInt index) const;
    float ShapedKerning(char32_t left, char32_t right) const;
    FT_UInt IndexOf(char32_t character) const { return FT_Get_Char_Index(face.get(), character); }
    // Turns font units into ems: 512 units in a font of 2048 per em are 0.25.
    float Ems(auto units) const { return static_cast<float>(units) / face->units_per_EM; }

    CHandle<FT_LibraryRec_, FT_Done_FreeType> library;
    CHandle<FT_FaceRec_, FT_Done_Face> face;
    // FreeType reads only the old kerning table, which modern fonts leave out.
    CHandle<hb_font_t, hb_font_destroy> shaper;
    std::unordered_map<FT_UInt, Glyph> glyphs;
    std::unordered_map<std::uint64_t, float> kernings;
};

Font::Glyph Font::State::Draw(FT_UInt index) const {
    // Unscaled loading keeps the outline in font units, as `Ems` expects. A glyph without
    // contours, such as a space, gives an empty result and takes no room in the atlas.
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_NO_SCALE) != 0 || face->glyph->outline.n_contours <= 0) return {};
    FT_BBox box;
    // The control box also encloses the control points, so no part of a curve can lie outside it.
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const Area ink{{Ems(box.xMin), Ems(box.yMin)}, {Ems(box.xMax), Ems(box.yMax)}};
    // Leaves 8 / 48 of an em on each side, room for the field to run out beyond the ink.
    const Area area = ink.Grown(Vector2(SpriteAtlas::Spread / TexelsPerEm));
    const Figure figure = Figure().Polygons(Flattener::Run(face->glyph->outline, Ems(1)));
    return {World::Current().Use<SpriteAtlas>().Add(figure, area, TexelsPerEm), area};
}

float Font::State::ShapedKerning(char32_t left, char32_t right) const {
    const std::array<std::uint32_t, 2> pair{left, right};
    const CHandle<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    hb_buffer_add_utf32(buffer.get(), pair.data(), 2, 0, 2);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer.get(), hb_language_from_string("en", -1));
    // Fills in only what is still unset, here the script, so it follows the explicit direction and
    // language.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(shaper.get(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* shaped = hb_buffer_get_glyph_infos(buffer.get(), &count);
    // The spacing of a ligature or an alternate form does not suit the plain glyphs that are drawn.
    if (count != 2 || shaped[0].codepoint != IndexOf(left)) return 0;
    // The shaper keeps its default scale of font units, so the difference can go through `Ems`. If
    // the first glyph advances 1100 in the pair and 1200 alone, at 2000 units per em, the kerning
    // is -0.05.
    const hb_position_t advance = hb_buffer_get_glyph_positions(buffer.get(), nullptr)->x_advance;
    return Ems(advance - hb_font_get_glyph_h_advance(shaper.get(), shaped[0].codepoint));
}

Font* Font::Find(FontWeight weight) {
    // The entry exists before loading starts. If that fails, it stays null, and later calls return
    // null without searching the disk again.
    const auto [entry, isNew] = World::Current().Use<Fonts>().loaded.try_emplace(weight);
    std::unique_ptr<Font>& font = entry->second;
    if (isNew) Log::Guard([&] { font = std::make_unique<Font>(FontFile(weight)); });
    return font.get();
}

Font::Font(const fs::path& file) : state(std::make_unique<State>()) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const bool opened = FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file.c_str(), 0, &face) == 0;
    // The handles take ownership before the check, so the exception below releases whatever was
    // opened. A null face is never inspected, because `!opened` is tested first.
    state->library.reset(library);
    state->face.reset(face);
    if (!opened || !FT_IS_SCALABLE(face)) {
        throw std::runtime_error(fmt::format("\"{}\" is not a usable font.", file.string()));
    }

    const CHandle<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(file.c_str()));
    const CHandle<hb_face_t, hb_face_destroy> tables(hb_face_create(blob.get(), 0));
    // HarfBuzz counts references: the font holds on to the face, and the face to the blob, after
    // the local handles let go.
    state->shaper.reset(hb_font_create(tables.get()));
}

// Defined here, where `State` is complete and can be deleted.
Font::~Font() = default;

float Font::Middle() const {
    // The descender is normally negative: 0.95 and -0.25 em give a middle 0.35 above the baseline.
    return state->Ems(state->face->ascender + state->face->descender) / 2;
}

float Font::Advance(char32_t character) {
    return state->Ems(hb_font_get_glyph_h_advance(state->shaper.get(), state->IndexOf(character)));
}

float Font::Kerning(char32_t left, char32_t right) {
    // Bounds the memory by forgetting all pairs at once. Results are returned by value, so no
    // caller is left with a reference into the map.
    if (state->kernings.size() >= MaxRememberedPairs) state->kernings.clear();
    // The left character fills the upper 32 bits, so a pair and its reverse have separate entries.
    const auto [entry, isNew] = state->kernings.try_emplace(std::uint64_t{left} << 32 | right);
    if (isNew) entry->second = state->ShapedKerning(left, right);
    return entry->second;
}

const Font::Glyph& Font::GlyphOf(char32_t character) {
    const FT_UInt index = state->IndexOf(character);
    // Keyed by glyph, not character, so characters that share a glyph share its drawing; all that
    // the font lacks map to index 0. Entries are never removed and the map does not move them, so
    // the returned reference lasts as long as the font.
    const auto [entry, isNew] = state->glyphs.try_emplace(index);
    if (isNew) entry->second = state->Draw(index);
    return entry->second;
}

}  // namespace Vorn::Engine
