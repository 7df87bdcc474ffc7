/*
 * Turns the back office's colour text into a QColor and back. A name is looked up
 * case-insensitively in a fixed table, and a decimal, $-hex or 0x-hex number is read as a BGR
 * value. A number whose high byte is 0xFF goes through the system-colour index table to a name,
 * and then to that name's table entry. ColorToBgr packs red, green and blue the same way for
 * writing.
 */
#include "board/colornotation.h"

#include <array>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A table entry: the name as a UTF-16 literal and its fixed ARGB value.
struct NamedColor {
    const char16_t* name;
    QRgb rgb;
};

// The toolkit's standard colour names. System colours take the classic Windows desktop
// scheme the venue's terminals ran with.
constexpr std::array kNamedColors = {
    NamedColor{u"clBlack", 0xFF000000},     NamedColor{u"clMaroon", 0xFF800000},
    NamedColor{u"clGreen", 0xFF008000},     NamedColor{u"clOlive", 0xFF808000},
    NamedColor{u"clNavy", 0xFF000080},      NamedColor{u"clPurple", 0xFF800080},
    NamedColor{u"clTeal", 0xFF008080},      NamedColor{u"clGray", 0xFF808080},
    NamedColor{u"clSilver", 0xFFC0C0C0},    NamedColor{u"clRed", 0xFFFF0000},
    NamedColor{u"clLime", 0xFF00FF00},      NamedColor{u"clYellow", 0xFFFFFF00},
    NamedColor{u"clBlue", 0xFF0000FF},      NamedColor{u"clFuchsia", 0xFFFF00FF},
    NamedColor{u"clAqua", 0xFF00FFFF},      NamedColor{u"clWhite", 0xFFFFFFFF},
    NamedColor{u"clLtGray", 0xFFC0C0C0},    NamedColor{u"clDkGray", 0xFF808080},
    NamedColor{u"clMoneyGreen", 0xFFC0DCC0}, NamedColor{u"clSkyBlue", 0xFFA6CAF0},
    NamedColor{u"clCream", 0xFFFFFBF0},     NamedColor{u"clMedGray", 0xFFA0A0A4},
    NamedColor{u"clNone", 0xFFFFFFFF},      NamedColor{u"clDefault", 0xFFFFFFFF},
    // system colours
    NamedColor{u"clScrollBar", 0xFFC8C8C8}, NamedColor{u"clBackground", 0xFF000000},
    NamedColor{u"clActiveCaption", 0xFF99B4D1}, NamedColor{u"clInactiveCaption", 0xFFBFCDDB},
    NamedColor{u"clMenu", 0xFFF0F0F0},      NamedColor{u"clWindow", 0xFFFFFFFF},
    NamedColor{u"clWindowFrame", 0xFF646464}, NamedColor{u"clMenuText", 0xFF000000},
    NamedColor{u"clWindowText", 0xFF000000}, NamedColor{u"clCaptionText", 0xFF000000},
    NamedColor{u"clActiveBorder", 0xFFB4B4B4}, NamedColor{u"clInactiveBorder", 0xFFF4F7FC},
    NamedColor{u"clAppWorkSpace", 0xFFABABAB}, NamedColor{u"clHighlight", 0xFF0078D7},
    NamedColor{u"clHighlightText", 0xFFFFFFFF}, NamedColor{u"clBtnFace", kButtonFaceRgb},
    NamedColor{u"clBtnShadow", 0xFFA0A0A0}, NamedColor{u"clGrayText", 0xFF6D6D6D},
    NamedColor{u"clBtnText", 0xFF000000},   NamedColor{u"clInactiveCaptionText", 0xFF000000},
    NamedColor{u"clBtnHighlight", 0xFFFFFFFF}, NamedColor{u"cl3DDkShadow", 0xFF696969},
    NamedColor{u"cl3DLight", 0xFFE3E3E3},   NamedColor{u"clInfoText", 0xFF000000},
    NamedColor{u"clInfoBk", 0xFFFFFFE1},    NamedColor{u"clHotLight", 0xFF0066CC},
    NamedColor{u"clGradientActiveCaption", 0xFFB9D1EA},
    NamedColor{u"clGradientInactiveCaption", 0xFFD7E4F2},
    NamedColor{u"clMenuHighlight", 0xFF3399FF}, NamedColor{u"clMenuBar", 0xFFF0F0F0},
};

// System colour numbers 0..30 (the low byte of a 0xFF0000nn value), in the order of the
// desktop's colour indexes.
constexpr std::array<const char16_t*, 31> kSystemColorByIndex = {
    u"clScrollBar",       u"clBackground",      u"clActiveCaption",  u"clInactiveCaption",
    u"clMenu",            u"clWindow",          u"clWindowFrame",    u"clMenuText",
    u"clWindowText",      u"clCaptionText",     u"clActiveBorder",   u"clInactiveBorder",
    u"clAppWorkSpace",    u"clHighlight",       u"clHighlightText",  u"clBtnFace",
    u"clBtnShadow",       u"clGrayText",        u"clBtnText",        u"clInactiveCaptionText",
    u"clBtnHighlight",    u"cl3DDkShadow",      u"cl3DLight",        u"clInfoText",
    u"clInfoBk",          nullptr,              u"clHotLight",       u"clGradientActiveCaption",
    u"clGradientInactiveCaption", u"clMenuHighlight", u"clMenuBar",
};

// Linear, case-insensitive search in which the first matching entry wins; an unknown name answers
// an invalid QColor.
QColor byName(QStringView name) {
    for (const NamedColor& c : kNamedColors)
        if (name.compare(QStringView(c.name), Qt::CaseInsensitive) == 0) return QColor::fromRgb(c.rgb);
    return {};
}

// Only the low 32 bits are used, so a negative input arrives in two's complement. Example:
// -16777201 becomes 0xFF00000F, which has high byte 0xFF and index 15, and the index table maps
// that to clBtnFace.
QColor fromBgrValue(qint64 value) {
    const quint32 v = static_cast<quint32>(value);
    if ((v >> 24) == 0xFF) {  // a system colour number
        const quint32 index = v & 0xFF;
        // Index 25 has no name and indexes 31 to 255 lie past the table; both answer an invalid
        // colour.
        if (index < kSystemColorByIndex.size() && kSystemColorByIndex[index])
            return byName(QStringView(kSystemColorByIndex[index]));
        return {};
    }
    // Any other high byte is ignored; the low byte is red, then green, then blue. Example: $0000FF
    // gives red 255, green 0, blue 0.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace

QColor ParseColorNotation(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // Any text starting with cl is taken as a name, so a misspelled name never falls through to
    // number parsing.
    if (t.startsWith(u"cl"_s, Qt::CaseInsensitive)) return byName(t);
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(u"0x"_s, Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Accepts any value that fits in 32 bits, signed or unsigned; text that does not parse, or a
    // wider value, answers an invalid colour.
    if (!ok || value < INT32_MIN || value > UINT32_MAX) return {};
    return fromBgrValue(value);
}

quint32 ColorToBgr(const QColor& color) {
    // Alpha is dropped. Example: red 0x12, green 0x34, blue 0x56 packs to 0x563412.
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
           (static_cast<quint32>(color.blue()) << 16);
}

}  // namespace servora
