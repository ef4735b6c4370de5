/*
 * Turns a threshold text into a kind and two pixel limits, then tests picture sizes against them.
 * The table gives the limits and the opening letters give the kind, and neither lookup depends on
 * the other. No state is kept, so the caller hands the returned rule to the test and its kind to
 * the choice of cut.
 */
#include "processor/rules/spanrules.h"

#include "platform/core/strings.h"

#include <array>

namespace slproc {

namespace {

// The factors multiply the full desktop size. For a Width or Height rule the factor of the other
// side has no effect on the test.
struct KnownRule {
    const char* text;
    double widthFactor;
    double heightFactor;
};

constexpr std::array<KnownRule, 12> kRules{{
    {"Larger than desktop size", 1.0, 1.0},
    {"Larger than 75% of desktop size", 0.75, 0.75},
    {"Larger than 50% of desktop size", 0.5, 0.5},
    {"Larger than 25% of desktop size", 0.25, 0.25},
    {"Width larger than 25% of desktop size", 0.25, 1.0},
    {"Width larger than 50% of desktop size", 0.5, 1.0},
    {"Width larger than 75% of desktop size", 0.75, 1.0},
    {"Width larger than 100% of desktop size", 1.0, 1.0},
    {"Height larger than 25% of desktop size", 1.0, 0.25},
    {"Height larger than 50% of desktop size", 1.0, 0.5},
    {"Height larger than 75% of desktop size", 1.0, 0.75},
    {"Height larger than 100% of desktop size", 1.0, 1.0},
}};

} // namespace

SpanRule spanRule(const QString& ruleText, int fullWidth, int fullHeight) {
    SpanRule rule;
    rule.width = fullWidth;
    rule.height = fullHeight;
    // On a 3840 x 1080 desktop, "Width larger than 25% of desktop size" gives limits of 960 x
    // 1080.
    for (const KnownRule& known : kRules) {
        if (fw::textEquals(ruleText, QLatin1String(known.text))) {
            rule.width *= known.widthFactor;
            rule.height *= known.heightFactor;
            break;
        }
    }
    // Only the opening letters count, so a "Larger" text that is not in the table still gets a
    // kind and keeps the full size as its limit.
    if (fw::textEquals(fw::Left(ruleText, 6), QStringLiteral("Larger"))) {
        rule.kind = SpanKind::Larger;
    } else if (fw::textEquals(fw::Left(ruleText, 5), QStringLiteral("Width"))) {
        rule.kind = SpanKind::Width;
    } else if (fw::textEquals(fw::Left(ruleText, 6), QStringLiteral("Height"))) {
        rule.kind = SpanKind::Height;
    }
    return rule;
}

bool pictureSpans(const SpanRule& rule, int width, int height) {
    switch (rule.kind) {
    case SpanKind::Larger:
        return width >= rule.width && height >= rule.height;
    case SpanKind::Width:
        return width >= rule.width;
    case SpanKind::Height:
        return height >= rule.height;
    case SpanKind::None:
        break;
    }
    return false;
}

bool usesSideBySideCut(const QString& layoutMode, SpanKind kind) {
    return fw::textEquals(layoutMode, QStringLiteral("Horizontal")) && kind == SpanKind::Larger;
}

} // namespace slproc
