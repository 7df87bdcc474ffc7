#include "platform/printing/pdftextlayer.h"

#include <QFile>
#include <QSaveFile>

namespace servora {

namespace {

// The character a map destination should name, or 0 to keep it.
char16_t betterCharacter(char16_t c) {
    if (c == 0) return 0;  // the empty glyph names no character
    if (c < 0x20) return 0x20;
    // Kangxi radicals and the CJK radicals supplement: the ideograph they stand for.
    if (c >= 0x2E80 && c <= 0x2FDF) {
        const QString normal = QString(QChar(c)).normalized(QString::NormalizationForm_KC);
        if (normal.size() == 1 && normal.at(0).unicode() != c) return normal.at(0).unicode();
    }
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Rewrites one "<XXXX>" destination at `at` (pointing at '<') when it should name another
// character; answers 1 when it did.
int repairCode(QByteArray& pdf, qsizetype at) {
    if (at + 5 >= pdf.size() || pdf.at(at) != '<' || pdf.at(at + 5) != '>') return 0;
    int value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int h = hexValue(pdf.at(at + i));
        if (h < 0) return 0;
        value = value * 16 + h;
    }
    const char16_t better = betterCharacter(static_cast<char16_t>(value));
    if (!better) return 0;
    const QByteArray hex = QByteArray::number(better, 16).toUpper().rightJustified(4, '0');
    for (int i = 0; i < 4; ++i) pdf[at + 1 + i] = hex.at(i);
    return 1;
}

// The "<...>" tokens of one line, by where they start.
QList<qsizetype> codesOf(const QByteArray& pdf, qsizetype from, qsizetype to) {
    QList<qsizetype> codes;
    for (qsizetype i = from; i < to; ++i)
        if (pdf.at(i) == '<') codes << i;
    return codes;
}

// Repairs the destinations between `begin` and `end` markers: in a bfchar line the second
// code, in a bfrange line the third code or every code of its [...] list.
int repairSection(QByteArray& pdf, const QByteArray& begin, const QByteArray& end, bool ranges) {
    int repaired = 0;
    qsizetype at = 0;
    while ((at = pdf.indexOf(begin, at)) >= 0) {
        const qsizetype stop = pdf.indexOf(end, at);
        if (stop < 0) break;
        qsizetype line = pdf.indexOf('\n', at) + 1;
        while (line > 0 && line < stop) {
            qsizetype next = pdf.indexOf('\n', line);
            if (next < 0 || next > stop) next = stop;
            const QList<qsizetype> codes = codesOf(pdf, line, next);
            const qsizetype bracket = pdf.indexOf('[', line);
            if (ranges && bracket >= 0 && bracket < next) {
                for (const qsizetype c : codes)
                    if (c > bracket) repaired += repairCode(pdf, c);
            } else if (ranges && codes.size() == 3) {
                repaired += repairCode(pdf, codes.at(2));
            } else if (!ranges && codes.size() == 2) {
                repaired += repairCode(pdf, codes.at(1));
            }
            line = next + 1;
        }
        at = stop;
    }
    return repaired;
}

}  // namespace

int RepairPdfTextMaps(QByteArray& pdf) {
    return repairSection(pdf, "beginbfchar", "endbfchar", false) +
           repairSection(pdf, "beginbfrange", "endbfrange", true);
}

bool RepairPdfTextMapsInFile(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray pdf = in.readAll();
    in.close();
    if (RepairPdfTextMaps(pdf) == 0) return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size() && out.commit();
}

}  // namespace servora
