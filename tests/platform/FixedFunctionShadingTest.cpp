// Which program draws with the texture state of the moment, by GL ES's texture environment:
// REPLACE with a texture without alpha keeps the current colour's alpha, MODULATE multiplies by
// the current colour (the clear water's reflection is that colour's alpha), and a mode the
// layer does not draw is never drawn as another.
#include "FixedFunctionShading.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using gles1::Shading;

TEST(FixedFunctionShadingTest, TextureStateChoosesTheProgram) {
    struct Case {
        bool enabled;
        unsigned mode;
        bool alpha;
        Shading expected;
    };
    const Case cases[] = {
        {false, GL_REPLACE, true, Shading::Colour},
        {false, GL_MODULATE, false, Shading::Colour},
        {true, GL_REPLACE, false, Shading::ReplaceRgb},
        {true, GL_REPLACE, true, Shading::ReplaceRgba},
        {true, GL_MODULATE, false, Shading::Modulate},
        {true, GL_MODULATE, true, Shading::Modulate},
        {true, GL_DECAL, false, Shading::Unsupported},
        {true, GL_BLEND, true, Shading::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.enabled << " 0x" << std::hex << c.mode << " " << c.alpha);
        const Shading got = gles1::shadingFor({c.enabled, c.mode, c.alpha});
        EXPECT_EQ(got, c.expected);
        // Every drawable choice has both shaders; the texturing ones sample the image.
        if (got == Shading::Unsupported) continue;
        ASSERT_NE(gles1::vertexShaderText(got), nullptr);
        ASSERT_NE(gles1::fragmentShaderText(got), nullptr);
        EXPECT_EQ(std::string(gles1::fragmentShaderText(got)).find("texture2D") !=
                      std::string::npos,
                  got != Shading::Colour);
    }
    EXPECT_EQ(gles1::shadingFor({}), Shading::Colour); // GL ES's defaults: texturing off
}

} // namespace
