#pragma once
// Notes as clinicians type or paste them: names whose accents come as separate marks (as
// text copied from macOS or a PDF often has them), Greek, Vietnamese with two marks on one
// letter, CJK and Hangul, and emoji of one to four code points. Each is one line.

#include <QString>
#include <vector>

struct ScriptSample {
    const char* name;
    QString line;
};

inline const std::vector<ScriptSample>& scriptSamples() {
    static const std::vector<ScriptSample> samples{
        {"Latin with separate marks (U+0301, U+0308)",
         QStringLiteral("Jose\u0301 Mu\u0308ller, Zoe\u0308 and Rene\u0301e")},
        {"Greek with tonos, separate and precomposed",
         QStringLiteral("\u0391\u0301\u03BD\u03BD\u03B1 \u0395\u03BB\u03B5\u0301\u03BD\u03B7 "
                        "\u03AC\u03BB\u03C6\u03B1 end")},
        {"Vietnamese with stacked marks",
         QStringLiteral("Nguye\u0302\u0303n Thi\u0323 Vie\u0323\u0302t end")},
        {"Chinese, Japanese and Korean, a syllable of conjoining letters too",
         QStringLiteral("\u738B\u5C0F\u660E \u3055\u304F\u3089 \uAE40\uCCA0\uC218 "
                        "\u1100\u1161\u11A8 end")},
        {"emoji: a face, a flag, a health worker of three joined, a skin tone, a heart asked "
         "for as emoji",
         QStringLiteral("\U0001F600 \U0001F1E9\U0001F1EA \U0001F469\u200D\u2695\uFE0F "
                        "\U0001F44D\U0001F3FD \u2764\uFE0F end")},
    };
    return samples;
}
