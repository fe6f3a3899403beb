// The value-line parser on arbitrary text: a bare line with any value count and header length,
// and each element kind's line with range repair and the texts rebuilt.
//
// Input: byte 0 chooses the kind, byte 1 a line or value count, byte 2 the header length; the
// rest is the line's text in UTF-8.

#include "ConvertError.h"
#include "FuzzSupport.h"
#include "Session.h"

namespace {

template <class Element> void Exercise(Element &element) {
    element.ErrChk = true;
    element.Sink = [](const QString &) {};
    element.BuildValList(false);
    element.CheckDataRange(false);
    element.BuildValString();
    element.ReHeadString();
    element.BuildName();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 3,
                                           static_cast<qsizetype>(size - 3));
    try {
        switch (data[0] % 5) {
        case 0: {
            TStrLine line(1, data[1] % 128, data[2] % 16);
            line.Text = text;
            line.BuildValList();
            line.BuildValString(QStringLiteral("<PreL01-"));
            line.ReHead(text.left(8));
            break;
        }
        case 1: {
            TPreset preset(data[1] % PRESET_NUM);
            preset.Lines[data[2] % preset.Lines.size()].Text = text;
            Exercise(preset);
            break;
        }
        case 2: {
            TPattern pattern(data[1] % PATTERN_NUM);
            pattern.Line.Text = text;
            Exercise(pattern);
            break;
        }
        case 3: {
            TRhythm rhythm(data[1] % RHYTHM_NUM);
            rhythm.Line.Text = text;
            Exercise(rhythm);
            break;
        }
        default: {
            TChordSeq chords(data[1] % CHORDSEQ_NUM);
            chords.Line.Text = text;
            Exercise(chords);
            break;
        }
        }
    } catch (const EConvertError &) {
        // A malformed number: the documented refusal of a line.
    }
    return 0;
}
