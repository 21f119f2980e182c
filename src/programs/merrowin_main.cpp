#include "programs/MerrowinProfile.h"
#include "scale_profile/ScaleProfile.h"
#include "template_forms/TemplateProgram.h"

// MERROWIN: confidence limits and percentile ranks for WISC-IV Index scores.
int main(int argc, char** argv) {
    return RunTemplateProgram(argc, argv, MerrowinProfile(), "MERROWIN",
                              "org.scorecalculators.Merrowin");
}
