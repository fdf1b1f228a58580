/*
 * Maps the message text an evaluation raises to the return code that generated code gives in its
 * place. One constant table keeps code, macro suffix and message together; failure_table hands it
 * out whole, and failure_of_message searches it by text. The table builder in host_system.cpp
 * relies on that search when a host call fails, so a message spelled differently from its entry
 * ends there in an exception instead of a code.
 */
#include "failure_codes.h"

#include <array>

namespace ovrin::codegen {
namespace {

// The messages as evalfls raises them (the library's texts, spelling kept).
constexpr std::array<FailureEntry, 17> kFailures{{
    {kTotalAreaZero, "TOTAL_AREA_ZERO", "Total area is cero."},
    {kSugenoComplementPole, "SUGENO_COMPLEMENT_POLE",
     "UNKNOW VALUE IN SUGENO COMPLEMENT (DUE PARAMETER AND INPUT)"},
    {kDuboisTNormPole, "DUBOIS_TNORM_POLE",
     "UNKNOW VALUE IN DUBOIS TNORM CLASS DUE INPUT AND PARAMETER"},
    {kEinsteinTNormPole, "EINSTEIN_TNORM_POLE",
     "UNKNOW VALUE IN EINSTEIN TNORM CLASS DUE INPUT AND PARAMETER"},
    {kDuboisSNormPole, "DUBOIS_SNORM_POLE",
     "UNKNOW VALUE IN DOUBOIS S-NORM CLASS (DUE INPUT AND PARAMETER"},
    {kEinsteinSNormPole, "EINSTEIN_SNORM_POLE",
     "UNKNOW VALUE IN EINSTEIN S-NORM CLASS DUE INPUT AND PARAMETER"},
    {kTrimfParameters, "TRIMF_PARAMETERS", "Invalid parameters, trimf need [a,b,c] with a<b<c."},
    {kTrapmfParameters, "TRAPMF_PARAMETERS",
     "Invalid parameters, trapmf need [a,b,c,d] with a<b<=c<d."},
    {kGaussmfParameters, "GAUSSMF_PARAMETERS", "Invalid parameters, gaussmf need [a,b] with b<>0."},
    {kGauss2mfParameters, "GAUSS2MF_PARAMETERS",
     "Invalid parameters, gauss2mf need [a,b,c,d] with b<>0, d<>0."},
    {kGbellmfParameters, "GBELLMF_PARAMETERS", "Invalid parameters, gbellmf need [a,b,c] with b<>0."},
    {kYagerComplementParameter, "YAGER_COMPLEMENT_PARAMETER",
     "yagger complenent class need parameter>0."},
    {kSugenoComplementParameter, "SUGENO_COMPLEMENT_PARAMETER",
     "sugeno complenent class need parameter>-1."},
    {kDuboisTNormParameter, "DUBOIS_TNORM_PARAMETER", "dubois t-norm class need 0<=parameter<=1."},
    {kYagerTNormParameter, "YAGER_TNORM_PARAMETER", "yagger t-norm class need parameter>0."},
    {kDuboisSNormParameter, "DUBOIS_SNORM_PARAMETER", "dubois s-norm class need 0<=parameter<=1."},
    {kYagerSNormParameter, "YAGER_SNORM_PARAMETER", "yagger s-norm class need parameter>0."},
}};

}  // namespace

// The span views a constant with static storage, so callers may keep it for the whole run.
std::span<const FailureEntry> failure_table() { return kFailures; }

// The whole text must match: a missing full stop already gives kOk. So does an empty text, since
// no entry has an empty message.
FailureCode failure_of_message(std::string_view message) {
  for (const auto &entry : kFailures)
    if (entry.message == message) return entry.code;
  return kOk;
}

}  // namespace ovrin::codegen
