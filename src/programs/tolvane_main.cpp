#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"
#include "template_forms/TemplateProgram.h"

// TOLVANE: confidence limits and percentile ranks for WAIS-III Index scores.
int main(int argc, char** argv) {
    return RunTemplateProgram(argc, argv, TolvaneProfile(), "TOLVANE",
                              "org.scorecalculators.Tolvane");
}
