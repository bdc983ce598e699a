#pragma once

#include <QFont>
#include <QString>

// A field's text wider than its box printed narrower rather than cut: first condensed (the
// font's stretch, down to 70 %), then in a smaller size (down to half, and never under 6
// pixels); what is still too wide is cut as any text.
struct TextFit
{
    enum class Result
    {
        AsIs,     // it fits in its own font
        Fitted,   // it fits, condensed or smaller
        StillCut, // not even at the smallest
    };
    QFont font; // to print it in
    Result result = Result::AsIs;
};

constexpr int kFitSmallestStretch = 70;

// For a field's line of `boxWidth` window pixels (its text box), as the page lays it out.
TextFit FitText(const QFont &font, const QString &text, int boxWidth);
