#include <gtest/gtest.h>

#include "platform/printing/pdftextlayer.h"

using namespace servora;

// The maps Qt's PDF writer leaves: a blank found as a tab, ideographs found as the Kangxi
// radicals that share their glyphs (金 as ⾦ U+2FA6, 士 as ⼠ U+2F20).
TEST(PdfTextMaps, LookAlikesBecomeTheCharactersDrawn) {
    const struct {
        const char* name;
        QByteArray before, after;
        int repaired;
    } cases[] = {
        {"range list",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<623F> <0009> <2FA6> <2F20> ]\nendbfrange\n",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<623F> <0020> <91D1> <58EB> ]\nendbfrange\n", 3},
        {"range with one destination",
         "1 beginbfrange\n<0005> <0005> <2F08>\nendbfrange\n", "1 beginbfrange\n<0005> <0005> <4EBA>\nendbfrange\n", 1},
        {"single characters, source codes untouched",
         "2 beginbfchar\n<2FA6> <2FA6>\n<0009> <0041>\nendbfchar\n",
         "2 beginbfchar\n<2FA6> <91D1>\n<0009> <0041>\nendbfchar\n", 1},
        {"nothing to repair", "1 beginbfchar\n<0001> <5355>\nendbfchar\n", "1 beginbfchar\n<0001> <5355>\nendbfchar\n", 0},
        {"outside a map", "BT <2FA6> Tj ET", "BT <2FA6> Tj ET", 0},
    };
    for (const auto& c : cases) {
        QByteArray pdf = "%PDF-1.4\nstream\n" + c.before + "endstream\n";
        const qsizetype size = pdf.size();
        EXPECT_EQ(RepairPdfTextMaps(pdf), c.repaired) << c.name;
        EXPECT_EQ(pdf, "%PDF-1.4\nstream\n" + c.after + "endstream\n") << c.name;
        EXPECT_EQ(pdf.size(), size) << c.name;  // offsets in the file stay valid
    }
}
